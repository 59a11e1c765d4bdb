/*
 * Puts a filter panel over a TFrameListTaskTree and forwards the list calls to that tree. Editing
 * the name, project, customer or leaf box clears FFilterApplied. ApplyFilters copies the whole
 * panel into the tree's setters and calls LoadTasks. Refresh applies the panel when it changed and
 * otherwise reruns the tree's last statement; Enter outside the grid goes through Refresh, while
 * "Обновить" always applies. Modes, selection callbacks and task and job messages go to the tree
 * as well, and project and customer messages refill the two lookups.
 */
#include "lists/widgets/FrameListTasks.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/widgets/LookupEdit.h"
#include "lists/widgets/ReferenceChoosers.h"
#include "lists/widgets/FrameListTaskTree.h"
#include "storage/ChangeMessages.h"
#include "storage/DatabaseError.h"
#include "storage/Prompt.h"
#include "storage/TimeHelpers.h"

namespace {

// A ticked condition box turns its filter on.
int BoxState(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

// Cleared 0, ticked 1, grayed 2.
int TriState(const QCheckBox* box) {
    // The box's third state is read as 2, which the tree takes as all tasks, completed or not.
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

// Clicks go cleared, ticked, grayed and round again.
class TTriStateBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override {
        // Indexed by the current state (Unchecked 0, PartiallyChecked 1, Checked 2). So a cleared
        // box becomes ticked, a ticked one grayed, and a grayed one cleared.
        const Qt::CheckState next[] = {Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked};
        setCheckState(next[checkState()]);
    }
};

}  // namespace

TFrameListTasks::TFrameListTasks(TdmMain& data, QWidget* parent)
    : TFrameBaseMain(parent),
      PanelTop(new QWidget(this)),
      EditFiltr(new QLineEdit(PanelTop)),
      BitBtnEraseFiltr(new QPushButton(QStringLiteral("Х"), PanelTop)),
      DBLookupComboboxEhProject(new TLookupEdit(true, PanelTop)),
      DBLookupComboboxEhCustomer(new TLookupEdit(true, PanelTop)),
      CheckBoxOnlyLeaves(new QCheckBox(QStringLiteral("Только подчиненные"), PanelTop)),
      CheckBoxBegining(new QCheckBox(QStringLiteral("Должны начаться"), PanelTop)),
      CheckBoxOverdue(new QCheckBox(QStringLiteral("Просроченные"), PanelTop)),
      CheckBoxWithoutPlanJob(new QCheckBox(QStringLiteral("Без запланированных дел"), PanelTop)),
      CheckBoxComplited(new TTriStateBox(QStringLiteral("Завершенные"), PanelTop)),
      BitBtn1(new QPushButton(QStringLiteral("Обновить"), PanelTop)),
      BitBtn2(new QPushButton(QStringLiteral("По важности"), PanelTop)),
      FData(data),
      FTree(new TFrameListTaskTree(data, this)) {
    BitBtnEraseFiltr->setToolTip(QStringLiteral("Убрать фильтр по наименованию"));
    BitBtnEraseFiltr->setFixedWidth(28);
    // Wide enough to show the text "Наименование задачи" without scrolling.
    EditFiltr->setMinimumWidth(EditFiltr->fontMetrics().horizontalAdvance(QStringLiteral("Наименование задачи")));
    CheckBoxComplited->setTristate(true);
    // Without this, Enter in a dialog would press one of these buttons instead of reaching
    // HandleKey.
    for (QPushButton* button : {BitBtnEraseFiltr, BitBtn1, BitBtn2}) button->setAutoDefault(false);
    DBLookupComboboxEhProject->SetChooser(ProjectChooser(data, this));
    DBLookupComboboxEhCustomer->SetChooser(CustomerChooser(data, this));

    auto* grid = new QGridLayout(PanelTop);
    grid->setContentsMargins(4, 4, 4, 4);
    auto* name = new QHBoxLayout;
    name->setSpacing(1);
    name->addWidget(EditFiltr, 1);
    name->addWidget(BitBtnEraseFiltr);
    grid->addWidget(new QLabel(QStringLiteral("Наименование"), PanelTop), 0, 0);
    grid->addLayout(name, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Проект"), PanelTop), 0, 2);
    grid->addWidget(DBLookupComboboxEhProject, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Заказчик"), PanelTop), 0, 4);
    grid->addWidget(DBLookupComboboxEhCustomer, 0, 5);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 2);
    // Two rows of check boxes, so that the panel fits the list dialog's width.
    auto* boxes = new QHBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{CheckBoxOnlyLeaves, CheckBoxBegining, CheckBoxOverdue,
                                                           CheckBoxWithoutPlanJob})
        boxes->addWidget(widget);
    boxes->addStretch();
    grid->addLayout(boxes, 1, 0, 1, 6);
    auto* commands = new QHBoxLayout;
    commands->addWidget(CheckBoxComplited);
    commands->addStretch();
    commands->addWidget(BitBtn1);
    commands->addWidget(BitBtn2);
    grid->addLayout(commands, 2, 0, 1, 6);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelTop);
    layout->addWidget(FTree, 1);

    EditFiltr->installEventFilter(this);
    // Typing only marks the panel as changed. The list reloads on the next Refresh, not on each
    // keystroke.
    connect(EditFiltr, &QLineEdit::textChanged, this, [this] { FFilterApplied = false; });
    // Clearing the text emits textChanged, so the panel is marked as changed through the
    // connection above.
    connect(BitBtnEraseFiltr, &QPushButton::clicked, this, [this] { EditFiltr->clear(); });
    for (TLookupEdit* lookup : {DBLookupComboboxEhProject, DBLookupComboboxEhCustomer})
        connect(lookup, &TLookupEdit::IdChosen, this, [this] { FFilterApplied = false; });
    connect(CheckBoxOnlyLeaves, &QCheckBox::toggled, this, &TFrameListTasks::OnlyLeavesToggled);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        // The grid takes the focus only when the filters were accepted. After a bad name the focus
        // stays in the panel.
        if (ApplyFilters()) FTree->GetGrid()->setFocus();
    });
    // Resorts the rows already loaded and applies no pending panel changes.
    connect(BitBtn2, &QPushButton::clicked, FTree, &TFrameListTaskTree::SortByAttention);
}

void TFrameListTasks::Init() {
    // Resets the tree's filters without loading. The next Refresh sees FFilterApplied false and
    // applies the panel.
    FTree->ResetFilters();
    EditFiltr->clear();
    FillLookups();
    FFilterApplied = false;
}

void TFrameListTasks::FillLookups() {
    // Each lookup gets the open projects or customers with their id and name fields. A database
    // error shows its message, and the lookups that were not filled stay as they were.
    try {
        DBLookupComboboxEhProject->SetQuery(FData.OpenProjects(QString()), QStringLiteral("IDProject"),
                                            QStringLiteral("NameProject"));
        DBLookupComboboxEhCustomer->SetQuery(FData.OpenCustomers(QString()), QStringLiteral("IDCustomer"),
                                             QStringLiteral("NameCustomer"));
    } catch (const EDatabaseError& error) {
        FData.Prompt().Error(error.Message());
    }
}

void TFrameListTasks::OnlyLeavesToggled(bool on) {
    FFilterApplied = false;
    // The leaf list holds open tasks only.
    if (on) CheckBoxComplited->setCheckState(Qt::Unchecked);
    CheckBoxComplited->setEnabled(!on);
}

bool TFrameListTasks::ApplyFilters() {
    const QString text = EditFiltr->text();
    // A rejected text leaves the tree and FFilterApplied untouched.
    if (!IsSearchTextValid(text)) {
        FData.Prompt().Inform(QStringLiteral("Введенный для поиска текст должен содержать как минимум 3 символа"));
        return false;
    }
    // All setters run before LoadTasks, because the tree builds its statement only there.
    FTree->SetCompleted(TriState(CheckBoxComplited));
    FTree->SetOverdue(BoxState(CheckBoxOverdue));
    FTree->SetMustStart(BoxState(CheckBoxBegining));
    FTree->SetWithoutJobs(BoxState(CheckBoxWithoutPlanJob));
    // A text of stars alone (or none) is no name condition, not a name that must be empty.
    FTree->SetNameFilter(QString(text).remove(QLatin1Char('*')).isEmpty() ? QStringLiteral("**") : text);
    FTree->SetProjectId(DBLookupComboboxEhProject->Id());
    FTree->SetCustomerId(DBLookupComboboxEhCustomer->Id());
    FTree->SetOnlyLeaves(CheckBoxOnlyLeaves->isChecked());
    // LoadTasks reloads even when nothing changed, and the first row becomes current.
    FTree->LoadTasks();
    FFilterApplied = true;
    return true;
}

void TFrameListTasks::Refresh() {
    // An applied panel reruns the tree's last statement, keeping the current task. A changed panel
    // is applied first, and when the name is rejected nothing reloads and the focus is not moved.
    if (FFilterApplied) FTree->Refresh();
    else if (!ApplyFilters()) return;
    // Taking the focus is skipped while the window is hidden, for example during setup before it
    // is shown.
    if (window()->isVisible()) FTree->GetGrid()->setFocus();
}

bool TFrameListTasks::HandleKey(int& key) {
    // Modifier bits are masked off, so Shift+Enter or Ctrl+Enter also count as Enter.
    const int code = key & ~int(Qt::KeyboardModifierMask);
    if (code != Qt::Key_Return && code != Qt::Key_Enter) return false;
    QWidget* focus = window()->focusWidget();
    QWidget* grid = FTree->GetGrid();
    // Inside the grid, Enter is left to the grid, which chooses the current row.
    if (focus && (focus == grid || grid->isAncestorOf(focus))) return false;
    Refresh();
    return true;
}

TCustomFrameList* TFrameListTasks::SetOnSelect(TSelectCallback callback) {
    // The tree gets the callback too, because a double-click or Enter in its grid chooses through
    // the tree's own ChooseCurrent.
    TCustomFrameList::SetOnSelect(callback);
    FTree->SetOnSelect(std::move(callback));
    return this;
}

void TFrameListTasks::LocateId(int id) { FTree->LocateId(id); }

int TFrameListTasks::GetCurrentId() { return FTree->GetCurrentId(); }

void TFrameListTasks::SetMode(int mode) {
    TFrameBaseMain::SetMode(mode);
    FTree->SetMode(mode);
    // The next Refresh applies the panel again instead of rerunning the last statement.
    FFilterApplied = false;
}

QString TFrameListTasks::GetFilterText() { return EditFiltr->text(); }

void TFrameListTasks::SetFilterText(const QString& text) {
    EditFiltr->setText(text);
    FFilterApplied = false;
}

QWidget* TFrameListTasks::GetGrid() { return FTree->GetGrid(); }

QString TFrameListTasks::GetCaption() { return FTree->GetCaption(); }

void TFrameListTasks::HandleMessage(int message, long long wParam, long long lParam) {
    // The tree ignores these messages until it has loaded once.
    if (message == WM_JOB_CHANGED || message == WM_TASK_CHANGED) FTree->HandleMessage(message, wParam, lParam);
    else if (message == WM_PROJECT_CHANGED || message == WM_CUSTOMER_CHANGED) FillLookups();
}

void TFrameListTasks::EditCurrent() { FTree->EditCurrent(); }

bool TFrameListTasks::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EditFiltr && event->type() == QEvent::FocusIn && !EditFiltr->text().isEmpty()) {
        // After the line edit's own focus handling, which may select the whole text: the caret goes
        // inside the trailing star, where typing continues the pattern.
        QTimer::singleShot(0, EditFiltr, [edit = EditFiltr] {
            // For example, with the text "abc*" the caret goes to position 3, just before the
            // star. The check runs again inside the timer because the focus may have left in the
            // meantime.
            if (edit->hasFocus() && !edit->text().isEmpty()) edit->setCursorPosition(edit->text().size() - 1);
        });
    }
    return TFrameBaseMain::eventFilter(watched, event);
}
