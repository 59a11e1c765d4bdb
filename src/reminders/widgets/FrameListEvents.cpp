/*
 * Shows calendar events of one type on two stacked pages: an announcement list of events near
 * today, and an editable grid of the events of a month range. Every setter stores its value and
 * calls Reload, which does nothing until the frame is active and otherwise loads the page of the
 * current mode. A database error empties both pages and is shown to the user. In the grid,
 * TEventRowDelegate marks rows whose month and day RowWarning rejects, and the add, edit and
 * delete actions work only in list mode, each refreshing the grid afterwards.
 */
#include "reminders/widgets/FrameListEvents.h"

#include <QAction>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "lists/widgets/Grid.h"
#include "lists/widgets/GridModel.h"
#include "model/CalendarEvent.h"
#include "reminders/EventAnnouncement.h"
#include "reminders/widgets/FormEditEvent.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/DatabaseError.h"
#include "storage/Prompt.h"

namespace {

const QString kNameField = QStringLiteral("NameEvent");

// Draws the list's rows: a year of 0 (none) as an empty cell, and the rows the frame warns about in
// a warning colour with a sign before the name and the warning as their tool tip. Row heights stay
// those of the grid's own delegate.
class TEventRowDelegate : public QStyledItemDelegate {
public:
    // The warning callback takes a row as TGridModel::RowOf gives it and returns empty text for
    // rows without a warning.
    TEventRowDelegate(std::function<QString(int)> warning, int signColumn, int yearColumn,
                      QAbstractItemView* view)
        : QStyledItemDelegate(view),
          FWarning(std::move(warning)),
          FSignColumn(signColumn),
          FYearColumn(yearColumn),
          FView(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Answered by the view's own delegate, which this one never replaces, since it is set only
        // per column.
        return FView->itemDelegate()->sizeHint(option, index);
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        const QString warning = FWarning(TGridModel::RowOf(index));
        // Only tool-tip events on rows with a warning are taken over; all others go to the base
        // class.
        if (event->type() != QEvent::ToolTip || warning.isEmpty())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QToolTip::showText(event->globalPos(), warning, view);
        return true;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // A year of 0 is stored as "0" and shown blank.
        if (index.column() == FYearColumn && option->text == QLatin1String("0"))
            option->text.clear();
        if (FWarning(TGridModel::RowOf(index)).isEmpty()) return;
        option->palette.setColor(QPalette::Text, QColor(0xb0, 0x00, 0x20));
        // The warning sign goes into one column only, the one passed as signColumn.
        if (index.column() == FSignColumn) {
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->icon = FView->style()->standardIcon(QStyle::SP_MessageBoxWarning);
            option->decorationSize =
                QSize(option->fontMetrics.height(), option->fontMetrics.height());
        }
    }

private:
    std::function<QString(int)> FWarning;
    int FSignColumn;
    int FYearColumn;
    QAbstractItemView* FView;
};

}  // namespace

TFrameListEvents::TFrameListEvents(TdmMain& data, QWidget* parent)
    : TCustomFrameList(parent),
      FData(data),
      FPages(new QStackedWidget(this)),
      FGrid(new TGrid(FPages)),
      FAnnouncementView(new QTreeView(FPages)),
      FAnnouncements(new QStandardItemModel(0, 1, this)),
      FPopupMenu(new QMenu(this)) {
    FGrid->SetKeyField(QStringLiteral("IDEvent"));
    FGrid->SetColumns({
        {.Field = QStringLiteral("MonthEvent"),
         .Title = QStringLiteral("Месяц"),
         .Width = 55,
         .Alignment = Qt::AlignCenter},
        {.Field = QStringLiteral("DayEvent"),
         .Title = QStringLiteral("день"),
         .Width = 45,
         .Alignment = Qt::AlignCenter},
        {.Field = QStringLiteral("YearEvent"),
         .Title = QStringLiteral("год"),
         .Width = 55,
         .Alignment = Qt::AlignCenter},
        {.Field = kNameField, .Title = QStringLiteral("Событие"), .Width = 300},
    });
    FGrid->SetFitWidth(300);
    auto* marks = new TEventRowDelegate(
        [this](int row) { return RowWarning(row); }, FGrid->Rows().ColumnIndex(kNameField),
        FGrid->Rows().ColumnIndex(QStringLiteral("YearEvent")), FGrid->View());
    // Installed per column so that FGrid->View()->itemDelegate() stays the grid's own, which
    // sizeHint asks; as the view's main delegate sizeHint would call itself.
    for (int column = 0; column < FGrid->Columns().size(); ++column)
        FGrid->View()->setItemDelegateForColumn(column, marks);
    connect(FGrid, &TGrid::RowChosen, this, &TFrameListEvents::ChooseCurrent);
    FGrid->View()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGrid->View(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The menu opens only in list mode; the announcement page has no commands.
        if (FListMode) FPopupMenu->popup(FGrid->View()->viewport()->mapToGlobal(pos));
    });
    FActionAdd = AddFrameAction(
        QStringLiteral("Добавить"), Qt::Key_Insert, [this] { ActionAddExecute(); }, FPopupMenu);
    FActionEdit = AddFrameAction(
        QStringLiteral("Изменить"), Qt::Key_F2, [this] { ActionEditExecute(); }, FPopupMenu);
    FActionDelete = AddFrameAction(
        QStringLiteral("Удалить"), Qt::Key_Delete, [this] { ActionDeleteExecute(); }, FPopupMenu);
    // The grid's view is also watched by this frame's event filter.
    FGrid->View()->installEventFilter(this);

    FAnnouncements->setHorizontalHeaderLabels({QStringLiteral("Событие")});
    FAnnouncementView->setModel(FAnnouncements);
    FAnnouncementView->setHeaderHidden(true);
    FAnnouncementView->setRootIsDecorated(false);
    FAnnouncementView->setUniformRowHeights(true);
    FAnnouncementView->setAlternatingRowColors(true);
    FAnnouncementView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FAnnouncementView->setSelectionBehavior(QAbstractItemView::SelectRows);

    // The announcement page is added first and the grid second; SetListMode switches between them.
    FPages->addWidget(FAnnouncementView);
    FPages->addWidget(FGrid);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPages);
    // The frame starts on the announcement page with its actions disabled; nothing loads until it
    // is activated.
    SetListMode(false);
}

void TFrameListEvents::SetActive(bool active) {
    FActive = active;
    Reload();
}

void TFrameListEvents::SetEventType(int type) {
    FEventType = type;
    Reload();
}

void TFrameListEvents::SetListMode(bool listMode) {
    FListMode = listMode;
    FPages->setCurrentWidget(listMode ? static_cast<QWidget*>(FGrid) : FAnnouncementView);
    for (QAction* action : {FActionAdd, FActionEdit, FActionDelete}) action->setEnabled(listMode);
    Reload();
}

void TFrameListEvents::SetDaysAhead(int days) {
    // The window condition covers at most two calendar months, which holds up to 20 days.
    FDaysAhead = std::clamp(days, 0, 20);
    Reload();
}

void TFrameListEvents::SetWithYesterday(bool withYesterday) {
    FWithYesterday = withYesterday;
    Reload();
}

void TFrameListEvents::SetMonthFrom(int month) {
    FMonthFrom = month;
    Reload();
}

void TFrameListEvents::SetMonthTo(int month) {
    FMonthTo = month;
    Reload();
}

void TFrameListEvents::SetMonthRange(int from, int to) {
    // Both ends are set before a single reload, where SetMonthFrom and SetMonthTo would reload
    // once each.
    FMonthFrom = from;
    FMonthTo = to;
    Reload();
}

void TFrameListEvents::Reload() {
    // Until activated, a setter only stores its value, so the frame's settings can be made in any
    // order without loading.
    if (!FActive) return;
    try {
        if (FListMode)
            LoadList();
        else
            LoadAnnouncements();
    } catch (const EDatabaseError& error) {
        // Both pages are emptied, so no stale rows remain beside the error message.
        FList.reset();
        FGrid->Clear();
        FAnnouncements->removeRows(0, FAnnouncements->rowCount());
        FData.Prompt().Error(error.Message());
    }
}

void TFrameListEvents::LoadList() {
    // The grid keeps its position only when it is showing a list that is already open; a first
    // load starts fresh.
    const bool keepPosition = FList && FList->Active();
    // A range that reaches January or December also takes the months beyond, so that an event
    // stored with a month that does not exist can still be seen, mended or deleted.
    const int from = FMonthFrom == 1 ? std::numeric_limits<int>::min() : FMonthFrom;
    // For example, 1 to 12 takes every stored month, while 3 to 5 takes exactly March to May.
    const int to = FMonthTo == 12 ? std::numeric_limits<int>::max() : FMonthTo;
    // The previous query is handed back to the data module, which returns the one to show.
    FList = FData.OpenEventsOfMonths(std::move(FList), FEventType, from, to);
    FGrid->Load(*FList, keepPosition);
}

void TFrameListEvents::LoadAnnouncements() {
    // Dropping the list makes GetCurrentId and LocateId inert while announcements are shown.
    FList.reset();
    TQueryPtr events = FData.OpenEventsWhere(nullptr, FEventType, FWithYesterday, FDaysAhead);
    const QList<TEventAnnouncementRow> rows =
        BuildEventAnnouncements(*events, TClock::Today(), FWithYesterday);
    FAnnouncements->removeRows(0, FAnnouncements->rowCount());
    for (const TEventAnnouncementRow& row : rows) {
        auto* item = new QStandardItem(row.NameEvent);
        // Each announcement keeps its DateDiff from BuildEventAnnouncements under Qt::UserRole.
        item->setData(row.DateDiff, Qt::UserRole);
        FAnnouncements->appendRow(item);
    }
}

void TFrameListEvents::Refresh() {
    // The list keeps its current event, else its row number, else goes to the last row.
    Reload();
}

QStringList TFrameListEvents::AnnouncementLines() const {
    QStringList lines;
    for (int row = 0; row < FAnnouncements->rowCount(); ++row)
        lines << FAnnouncements->item(row)->text();
    return lines;
}

QString TFrameListEvents::RowWarning(int row) const {
    // Rows outside the grid give empty text, so the delegate draws them without a mark.
    if (row < 0 || row >= FGrid->RowCount()) return {};
    const TGridRows& rows = FGrid->Rows();
    if (IsEventDay(rows.Value(row, QStringLiteral("MonthEvent")).toInt(),
                    rows.Value(row, QStringLiteral("DayEvent")).toInt()))
        return {};
    // Given for a month and day that IsEventDay rejects, as stored events may hold.
    return QStringLiteral("Такой даты нет");
}

void TFrameListEvents::LocateId(int id) {
    if (FListMode && FList) FGrid->LocateId(id);
}

int TFrameListEvents::GetCurrentId() {
    // 0 outside list mode or without an open list, which the edit and delete actions take as no
    // row.
    return FListMode && FList ? FGrid->CurrentId() : 0;
}

QWidget* TFrameListEvents::GetGrid() {
    return FListMode ? static_cast<QWidget*>(FGrid->View()) : FAnnouncementView;
}

QString TFrameListEvents::GetCaption() {
    return FListMode ? QStringLiteral("События") : QStringLiteral("Ближайшие события");
}

void TFrameListEvents::HandleMessage(int message, long long, long long) {
    // The announcement counts from today. Saved events are re-read by the command that saved them:
    // the editor's message is the minute tick, which the timer sends every minute as well.
    if (message == WM_DAY_CHANGED) Refresh();
}

void TFrameListEvents::ActionAddExecute() {
    if (!FListMode) return;
    // A new event of the frame's type is edited with no id; the result is 0 when it was not saved.
    const int id = EditEvent(FData, 0, FEventType, GetOwnerForm());
    Refresh();
    // The grid is reloaded before the new event can be located in it.
    if (id > 0) LocateId(id);
}

void TFrameListEvents::ActionEditExecute() {
    const int id = GetCurrentId();
    // Without a current row, or outside list mode, there is nothing to edit.
    if (id <= 0) return;
    EditEvent(FData, id, FEventType, GetOwnerForm());
    // Shown as saved, not as they were before the editor opened.
    Refresh();
}

void TFrameListEvents::ActionDeleteExecute() {
    const int id = GetCurrentId();
    if (id <= 0) return;
    // The question names the record's id and defaults to No, so only an explicit Yes deletes.
    if (FData.Prompt().Confirm(QStringLiteral("Вы действительно хотите удалить текущую запись?-") +
                                   QString::number(id),
                               TMsgButton::No))
        FData.DeleteEvent(id);
    // The grid is reloaded whether or not the event was deleted.
    Refresh();
}
