/*
 * Shows the reminders that are due in one stay-on-top, self-freeing window: a two-column list
 * holding each reminder's id and due moment in item data, the selected reminder's details below,
 * and commands to snooze, stop or open it. Change events drive it: a reminder change rebuilds the
 * list from the base, the minute tick refreshes the relative times, and a day change closes it
 * without dismissing anything. Closing by the user dismisses every listed reminder at its moment,
 * through done. While a modal dialog blocks it, the window watches that dialog, drops its
 * stay-on-top flag and moves beside the dialog, returning on top when unblocked.
 */
#include "reminders/widgets/FormShowReminder.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "editors/widgets/JobDialogs.h"
#include "model/DmMain.h"
#include "model/ReminderObject.h"
#include "reminders/ReminderLeadTimes.h"
#include "reminders/ReminderTimeText.h"
#include "repeat/RussianNames.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "ui/widgets/ChangeEvent.h"
#include "ui/widgets/ComboWidths.h"

namespace {

// Item data of column 0: the reminder's id, used for lookups, and its due moment, used to dismiss
// it when the window is closed.
constexpr int kIdRole = Qt::UserRole;
constexpr int kMomentRole = Qt::UserRole + 1;

// "понедельник, 10 марта 2025": the same names on every system.
QString LongDate(TDateTime value) {
    const QDate date = DaysToDate(value);
    return LongDayName(date.dayOfWeek()) + QStringLiteral(", ") + QString::number(date.day()) +
           QLatin1Char(' ') + GenitiveMonthName(date.month()) + QLatin1Char(' ') +
           QString::number(date.year());
}

QString AtClock(TDateTime value) {
    return QStringLiteral("в ") + FormatClock(value);
}

}  // namespace

TFormShowReminder::TFormShowReminder(TdmMain& data, QWidget* parent)
    : TFormBase(parent),
      ListReminders(new QTreeWidget(this)),
      LabelText(new QLabel(this)),
      LabelTime(new QLabel(this)),
      ComboInterval(new QComboBox(this)),
      ButtonRemind(new QPushButton(QStringLiteral("Напомнить"), this)),
      ButtonStop(new QPushButton(QStringLiteral("Прекратить"), this)),
      ButtonOpen(new QPushButton(QStringLiteral("Открыть"), this)),
      ButtonClose(new QPushButton(QStringLiteral("Закрыть"), this)),
      FData(data) {
    setWindowTitle(QStringLiteral("Напоминание"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    SetFreeOnClose(true);
    resize(460, 300);

    ListReminders->setColumnCount(2);
    ListReminders->setHeaderLabels({QStringLiteral("Напоминание"), QStringLiteral("Наступает")});
    ListReminders->setRootIsDecorated(false);
    ListReminders->setSelectionMode(QAbstractItemView::SingleSelection);
    ListReminders->header()->setStretchLastSection(false);
    ListReminders->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ListReminders->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    QFont bold = LabelText->font();
    bold.setBold(true);
    LabelText->setFont(bold);
    for (QLabel* label : {LabelText, LabelTime}) {
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    ComboInterval->addItems(ReminderLeadTimeLabels());
    FitComboToTexts(ComboInterval, ReminderLeadTimeLabels());
    // No lead time is chosen at first, which keeps Remind disabled until the user picks one.
    ComboInterval->setCurrentIndex(-1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListReminders, 1);
    layout->addWidget(LabelText);
    layout->addWidget(LabelTime);
    auto* snooze = new QHBoxLayout;
    snooze->addWidget(new QLabel(QStringLiteral("Напомнить через"), this));
    snooze->addWidget(ComboInterval);
    snooze->addWidget(ButtonRemind);
    snooze->addStretch(1);
    layout->addLayout(snooze);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {ButtonStop, ButtonOpen, ButtonClose}) buttons->addWidget(button);
    layout->addLayout(buttons);
    for (QPushButton* button : {ButtonRemind, ButtonStop, ButtonOpen, ButtonClose})
        button->setAutoDefault(false);

    connect(ListReminders, &QTreeWidget::currentItemChanged, this,
            &TFormShowReminder::ShowSelected);
    connect(ComboInterval, &QComboBox::currentIndexChanged, this,
            &TFormShowReminder::UpdateActions);
    connect(ButtonRemind, &QPushButton::clicked, this, &TFormShowReminder::ActionRemindExecute);
    connect(ButtonStop, &QPushButton::clicked, this, &TFormShowReminder::ActionStopExecute);
    connect(ButtonOpen, &QPushButton::clicked, this, &TFormShowReminder::ActionOpenExecute);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormShowReminder::ActionCloseExecute);
    UpdateActions();

    // Until the user moves it (the placement is kept then), the pop-up stands in the bottom right
    // corner, where it covers the least of the work.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const int frame = 40;  // title bar and borders, not known before the window is shown
        // For a 1920 by 1040 work area and a 460 by 300 window this gives 1443 and 699; std::max
        // keeps the corner on the screen when the window is larger than the area.
        move(std::max(area.left(), area.right() - width() - 16),
             std::max(area.top(), area.bottom() - height() - frame));
    }
}

int TFormShowReminder::ReminderCount() const {
    return ListReminders->topLevelItemCount();
}

int TFormShowReminder::ReminderIdAt(int row) const {
    const QTreeWidgetItem* item = ListReminders->topLevelItem(row);
    // Rows outside the list give 0, which no listed reminder uses as its id.
    return item ? item->data(0, kIdRole).toInt() : 0;
}

QString TFormShowReminder::TimeTextAt(int row) const {
    const QTreeWidgetItem* item = ListReminders->topLevelItem(row);
    return item ? item->text(1) : QString();
}

QTreeWidgetItem* TFormShowReminder::ItemOf(int reminderId) const {
    // A linear search of the top-level items; nullptr when the reminder is not listed.
    for (int row = 0; row < ListReminders->topLevelItemCount(); ++row)
        if (ReminderIdAt(row) == reminderId) return ListReminders->topLevelItem(row);
    return nullptr;
}

int TFormShowReminder::SelectedId() const {
    const QTreeWidgetItem* item = ListReminders->currentItem();
    return item ? item->data(0, kIdRole).toInt() : 0;
}

void TFormShowReminder::SelectReminder(int reminderId) {
    if (QTreeWidgetItem* item = ItemOf(reminderId)) ListReminders->setCurrentItem(item);
}

void TFormShowReminder::AddReminder(const TReminder& reminder) {
    // A reminder already listed is skipped, and the current selection then stays as it was.
    if (ItemOf(reminder.FReminderId)) return;
    auto* item =
        new QTreeWidgetItem(ListReminders, {reminder.FCaption, TimeText(reminder.FReminderId)});
    item->setData(0, kIdRole, reminder.FReminderId);
    item->setData(0, kMomentRole, reminder.FTime);
    // Selecting the new item fires currentItemChanged, which fills the labels through
    // ShowSelected.
    ListReminders->setCurrentItem(item);
}

QString TFormShowReminder::TimeText(int reminderId) const {
    TDateTime target = 0;
    // Empty text when the data module finds no target moment for the reminder.
    if (!FData.ReminderTarget(reminderId, target)) return {};
    return ReminderRelativeText(target, TClock::Now());
}

void TFormShowReminder::UpdateTimeTexts() {
    for (int row = 0; row < ListReminders->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = ListReminders->topLevelItem(row);
        item->setText(1, TimeText(item->data(0, kIdRole).toInt()));
    }
}

void TFormShowReminder::ShowSelected() {
    // The labels are cleared first, so a reminder gone from the base leaves them blank instead of
    // showing another's text.
    LabelText->clear();
    LabelTime->clear();
    UpdateActions();
    const int id = SelectedId();
    if (id == 0) return;
    auto row = FData.OpenReminders(QString::number(id));
    if (row->IsEmpty()) return;
    // A reminder without a job shows its own text and moment; one tied to a job shows the job's
    // plan and date.
    if (row->IsNull(QStringLiteral("IDJob"))) {
        const TDateTime moment = row->AsFloat(QStringLiteral("DateTimeReminder"));
        LabelText->setText(row->AsString(QStringLiteral("TextReminder")));
        LabelTime->setText(QStringLiteral("Напоминание на ") + LongDate(moment) +
                           QLatin1Char('\n') + AtClock(moment));
    } else {
        LabelText->setText(row->AsString(QStringLiteral("PlanJob")));
        QString text =
            QStringLiteral("Запланировано на ") + LongDate(row->AsFloat(QStringLiteral("JobDate")));
        // A job without a start time has no hour to name.
        if (!row->IsNull(QStringLiteral("TimePlanStart")))
            text += QLatin1Char('\n') + AtClock(row->AsFloat(QStringLiteral("TimePlanStart")));
        LabelTime->setText(text);
    }
}

void TFormShowReminder::UpdateActions() {
    const bool selected = SelectedId() != 0;
    // Snoozing needs both a selected reminder and a lead time; stopping and opening need only the
    // selection.
    ButtonRemind->setEnabled(selected && ComboInterval->currentIndex() >= 0);
    ButtonStop->setEnabled(selected);
    ButtonOpen->setEnabled(selected);
}

void TFormShowReminder::RemoveReminder(int reminderId) {
    // Deleting nullptr does nothing, so an id that is not listed only leads to the emptiness
    // check.
    delete ItemOf(reminderId);
    if (ReminderCount() == 0) close();
}

void TFormShowReminder::ActionRemindExecute() {
    const int id = SelectedId();
    const int lead = ComboInterval->currentIndex();
    if (id == 0 || lead < 0) return;
    // The lead is passed as the combo index, in the order of ReminderLeadTimeLabels.
    FData.SnoozeReminder(id, lead);
    RemoveReminder(id);
}

void TFormShowReminder::ActionStopExecute() {
    const int id = SelectedId();
    if (id == 0) return;
    // Stopping and the broadcast can end in this window being closed and freed; the guard then
    // skips the removal.
    const QPointer<TFormShowReminder> self(this);
    const int jobId = FData.StopReminder(id);
    if (jobId > 0) BroadcastToForms(WM_JOB_CHANGED, jobId, CHANGE_SAVED);
    if (self) RemoveReminder(id);
}

void TFormShowReminder::ActionOpenExecute() {
    const int id = SelectedId();
    if (id == 0) return;
    int jobId = 0;
    {
        // Scoped so that the query row is released before an editor opens.
        auto row = FData.OpenReminders(QString::number(id));
        if (row->IsEmpty()) {
            // The reminder is no longer stored, so it is only taken off the list.
            RemoveReminder(id);
            return;
        }
        if (!row->IsNull(QStringLiteral("IDJob"))) jobId = row->AsInteger(QStringLiteral("IDJob"));
    }
    // The editor's save may rebuild or close this window before it returns.
    const QPointer<TFormShowReminder> self(this);
    if (jobId > 0)
        EditJobDialog(FData, jobId, this, 0);
    else
        EditObjectById<TReminderObject>(FData, id);
    if (!self) return;
    // Refreshed after the editor closes, since the reminder or its job may have been changed.
    ShowSelected();
    UpdateTimeTexts();
}

void TFormShowReminder::ActionCloseExecute() {
    close();
}

void TFormShowReminder::Rebuild() {
    // The selected id is kept so the same reminder can be selected again after the list is
    // refilled.
    const int selected = SelectedId();
    ListReminders->clear();
    FData.LoadDueReminders();
    const TDateTime now = TClock::Now();
    for (const TReminder& reminder : FData.Reminders())
        if (reminder.FTime <= now && !FData.IsReminderDismissed(reminder)) AddReminder(reminder);
    if (ReminderCount() == 0) {
        close();
        return;
    }
    // When the old reminder is gone this changes nothing, and the last reminder added stays
    // selected.
    SelectReminder(selected);
}

bool TFormShowReminder::event(QEvent* event) {
    if (event->type() == TChangeEvent::EventType()) {
        switch (static_cast<TChangeEvent*>(event)->Message) {
            case WM_REMINDER_CHANGED:
                Rebuild();
                break;
            case WM_DAY_CHANGED:
                CloseQuietly();
                break;
            case WM_MINUTE_TICK:
                UpdateTimeTexts();
                break;
            default:
                break;
        }
        // Change events are marked handled here and do not reach the base class.
        return true;
    }
    if (event->type() == QEvent::WindowBlocked) {
        // The previous dialog, if any, is no longer watched before the newly active modal widget
        // is taken.
        if (FBlocker) FBlocker->removeEventFilter(this);
        FBlocker = QApplication::activeModalWidget();
        if (FBlocker && FBlocker != this) {
            FBlocker->installEventFilter(this);
            // Without stay-on-top the blocking dialog can stand above this window.
            SetOnTop(false);
            StepAside();
        }
    } else if (event->type() == QEvent::WindowUnblocked) {
        if (FBlocker) FBlocker->removeEventFilter(this);
        FBlocker = nullptr;
        SetOnTop(true);
        // Raised only if still shown, since the window may have closed while blocked.
        if (isVisible()) raise();
    }
    return TFormBase::event(event);
}

bool TFormShowReminder::eventFilter(QObject* watched, QEvent* event) {
    // The dialog in front is placed, framed or moved: keep clear of it.
    if (watched == FBlocker &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show))
        StepAside();
    return TFormBase::eventFilter(watched, event);
}

void TFormShowReminder::SetOnTop(bool onTop) {
    // Flags that already match leave the window as it is.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    const Qt::WindowFlags flags = onTop ? windowFlags() | Qt::WindowStaysOnTopHint
                                        : windowFlags() & ~Qt::WindowStaysOnTopHint;
    // Told to the window system directly: through setWindowFlags the window would be hidden.
    overrideWindowFlags(flags);
    if (QWindow* handle = windowHandle()) handle->setFlags(flags);
}

void TFormShowReminder::StepAside() {
    // A dialog that is gone or hidden leaves the window where it is, and so does one that does not
    // overlap it.
    if (!FBlocker || !FBlocker->isVisible()) return;
    const QRect blocker = FBlocker->frameGeometry();
    QRect mine = frameGeometry();
    if (!mine.intersects(blocker)) return;
    const QScreen* screen = FBlocker->screen() ? FBlocker->screen() : QGuiApplication::primaryScreen();
    // Without any screen the room is bounded by the two windows together.
    const QRect area = screen ? screen->availableGeometry() : blocker.united(mine);
    constexpr int gap = 8;
    // Tried in order right, left, below and above the dialog, keeping the other coordinate.
    const QPoint places[] = {
        {blocker.right() + 1 + gap, mine.top()},
        {blocker.left() - gap - mine.width(), mine.top()},
        {mine.left(), blocker.bottom() + 1 + gap},
        {mine.left(), blocker.top() - gap - mine.height()},
    };
    QPoint best = mine.topLeft();
    qint64 least = -1;
    for (const QPoint& place : places) {
        QRect candidate(place, mine.size());
        // Kept on the screen: a side with too little room gives what overlap it must.
        candidate.moveLeft(std::clamp(candidate.left(), area.left(), std::max(area.left(), area.right() + 1 - candidate.width())));
        candidate.moveTop(std::clamp(candidate.top(), area.top(), std::max(area.top(), area.bottom() + 1 - candidate.height())));
        const QRect overlap = candidate.intersected(blocker);
        // Counted in 64 bits; for example, a dialog spanning x 400 to 999 and a 460-wide window at
        // x 900 give a right place at 1008, which fits a 1920-wide screen with no overlap and is
        // taken at once.
        const qint64 covered = overlap.isValid() ? qint64(overlap.width()) * overlap.height() : 0;
        // The first candidate with the least overlap wins; a candidate with none ends the search.
        if (least < 0 || covered < least) {
            least = covered;
            best = candidate.topLeft();
        }
        if (covered == 0) break;
    }
    move(best);
}

void TFormShowReminder::CloseQuietly() {
    // The flag holds only for the close, which reaches done while it is raised.
    FClosingQuietly = true;
    close();
    FClosingQuietly = false;
}

void TFormShowReminder::done(int result) {
    if (!FClosingQuietly) {
        // Each listed reminder is dismissed at its own due moment, so it stays away until a later
        // moment.
        for (int row = 0; row < ListReminders->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = ListReminders->topLevelItem(row);
            FData.DismissReminder(item->data(0, kIdRole).toInt(), item->data(0, kMomentRole).toDouble());
        }
    }
    // The blocking dialog stops being watched once the window closes.
    if (FBlocker) FBlocker->removeEventFilter(this);
    TFormBase::done(result);
}
