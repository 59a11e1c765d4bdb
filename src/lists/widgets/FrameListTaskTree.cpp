/*
 * Shows tasks in a TGrid in one of three ways: as a tree by parent, as a flat list of leaf tasks
 * with planned and actual job time summed in the footer, or as the subtree below one task. It also
 * runs the task commands from the context menu and keys. The setters only fill FFilter and
 * FRootTaskId. LoadTasks copies them into FLoadedFilter and FLoadedRoot, Open runs the matching
 * query into qTask, and ShowRows sets the grid up for tree or leaf mode and loads it. Refresh and
 * change messages rerun the last loaded statement, keeping the current row and the opened
 * branches. The edit, delete and plan commands go through editor hooks or the data module and
 * broadcast change messages.
 */
#include "lists/widgets/FrameListTaskTree.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include "ui/widgets/JobEditorHooks.h"
#include "lists/TaskDelete.h"
#include "lists/widgets/Grid.h"
#include "lists/widgets/GridModel.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/DatabaseError.h"
#include "storage/Prompt.h"

namespace {

// The two time columns are shown, and summed in the footer, only in the leaf list; ShowRows
// switches them together with the footer.
const QString kLeafFields[] = {QStringLiteral("PlanTimeJob"), QStringLiteral("FactJobTime")};

// Draws a row by how its deadline presses, with the grid's fixed one-line height.
class TTaskRowDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the frame and asks it for each row's pressure. The delegate is parented
    // to the frame's grid view, so it does not outlive the frame.
    TTaskRowDelegate(const TFrameListTaskTree& frame, QObject* parent) : QStyledItemDelegate(parent), FFrame(frame) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // One text line plus 6 pixels, the same height the grid's own delegate gives with one
        // line. This delegate replaces that one, so it has to repeat the rule.
        size.setHeight(option.fontMetrics.lineSpacing() + 6);
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // RowOf turns the view index into the grid's row number, so tree rows and flat rows are
        // looked up the same way. RowPressure answers None for any row outside the grid.
        switch (FFrame.RowPressure(TGridModel::RowOf(index))) {
        case TTaskPressure::Overdue:
            option->backgroundBrush = QColor(Qt::red);
            break;
        case TTaskPressure::DueToday:
            option->font.setBold(true);
            option->palette.setColor(QPalette::Text, Qt::red);
            break;
        case TTaskPressure::Tight:
            option->font.setBold(true);
            break;
        case TTaskPressure::None:
            break;
        }
    }

private:
    const TFrameListTaskTree& FFrame;
};

// Hidden columns still carry their fields. IDTask is the key field, WeightComplex is the
// constructor's sort key and koefvnim is the key SortByAttention sorts by.
QList<TGridColumn> TaskColumns() {
    const int centred = Qt::AlignHCenter | Qt::AlignVCenter;
    return {
        {.Field = QStringLiteral("NameTask"), .Title = QStringLiteral("Название"), .Width = 287},
        {.Field = QStringLiteral("NameImportance"), .Title = QStringLiteral("Приоритет"), .Width = 80},
        {.Field = QStringLiteral("NameCustomer"), .Title = QStringLiteral("Заказчик"), .Width = 80},
        {.Field = QStringLiteral("DatePlanCompletion"), .Title = QStringLiteral("Дата План"), .Width = 60,
         .DisplayFormat = QStringLiteral("dd.MM.yy")},
        {.Field = QStringLiteral("Percent"), .Title = QStringLiteral("%"), .Width = 30},
        {.Field = QStringLiteral("PlanTimeJob"), .Title = QStringLiteral("План"), .Width = 60,
         .DisplayFormat = QStringLiteral("*HH:MM"), .Alignment = centred, .Visible = false, .Footer = TFooterKind::Sum},
        {.Field = QStringLiteral("FactJobTime"), .Title = QStringLiteral("Факт"), .Width = 60,
         .DisplayFormat = QStringLiteral("*HH:MM"), .Visible = false, .Footer = TFooterKind::Sum},
        {.Field = QStringLiteral("IDTask"), .Visible = false},
        {.Field = QStringLiteral("WeightTask"), .Visible = false},
        {.Field = QStringLiteral("WeightPerson"), .Visible = false},
        {.Field = QStringLiteral("WeightCustomer"), .Visible = false},
        {.Field = QStringLiteral("WeightProject"), .Visible = false},
        {.Field = QStringLiteral("Laboriousness"), .Title = QStringLiteral("Труд."), .Width = 45,
         .DisplayFormat = QStringLiteral("*HH:MM")},
        {.Field = QStringLiteral("WeightComplex"), .DisplayFormat = QStringLiteral("0.00"), .Visible = false},
        {.Field = QStringLiteral("koefvnim"), .DisplayFormat = QStringLiteral("0.00"), .Visible = false},
    };
}

}  // namespace

TFrameListTaskTree::TFrameListTaskTree(TdmMain& data, QWidget* parent)
    : TCustomFrameList(parent), FData(data), FGrid(new TGrid(this)), FPopupMenu(new QMenu(this)) {
    FGrid->SetKeyField(QStringLiteral("IDTask"));
    FGrid->SetExtraFields({QStringLiteral("DateFactCompletion")});
    FGrid->SetColumns(TaskColumns());
    // With local sort, every Load sorts the rows by the marker, so the list opens ordered by
    // WeightComplex, largest first.
    FGrid->SetLocalSort(true);
    FGrid->SetSortMarker({QStringLiteral("WeightComplex"), TSortOrder::Descending});
    FGrid->SetFitWidth(400);
    // Replaces the grid's row delegate with one that colours rows by deadline pressure; the view
    // owns it.
    FGrid->View()->setItemDelegate(new TTaskRowDelegate(*this, FGrid->View()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FGrid);
    // A double-click or Enter on a row goes to ChooseCurrent, whose effect depends on the list
    // mode.
    connect(FGrid, &TGrid::RowChosen, this, &TFrameListTaskTree::ChooseCurrent);
    FGrid->View()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens where the user clicked: pos is in viewport coordinates and is mapped to the
    // screen.
    connect(FGrid->View(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { FPopupMenu->popup(FGrid->View()->viewport()->mapToGlobal(pos)); });

    FActionNewTask = AddFrameAction(
        QStringLiteral("Создать задачу"), Qt::Key_Insert, [this] { ActionNewTaskExecute(); },
        FPopupMenu);
    FActionNewSubTask = AddFrameAction(
        QStringLiteral("Создать подчиненную задачу"), {}, [this] { ActionNewSubTaskExecute(); },
        FPopupMenu);
    FActionEditTask = AddFrameAction(
        QStringLiteral("Изменить задачу"), Qt::Key_F2, [this] { ActionEditTaskExecute(); },
        FPopupMenu);
    FActionDelTask = AddFrameAction(
        QStringLiteral("Удалить задачу"), Qt::Key_Delete, [this] { ActionDelTaskExecute(); },
        FPopupMenu);
    FPopupMenu->addSeparator();
    FActionPlanJob = AddFrameAction(
        QStringLiteral("Запланировать дело"), {}, [this] { ActionPlanJobExecute(); }, FPopupMenu);
    FPopupMenu->addSeparator();
    FActionRefresh = AddFrameAction(
        QStringLiteral("Обновить"), Qt::Key_F5, [this] { Refresh(); }, FPopupMenu);
    FGrid->View()->installEventFilter(this);
}

// Only the listed fields go back to their defaults. ProjectId, CustomerId and FRootTaskId are
// kept, and nothing is reloaded.
void TFrameListTaskTree::ResetFilters() {
    const TTaskListFilter fresh;
    FFilter.Completed = fresh.Completed;
    FFilter.Overdue = fresh.Overdue;
    FFilter.MustStart = fresh.MustStart;
    FFilter.WithoutJobs = fresh.WithoutJobs;
    FFilter.NameFilter = fresh.NameFilter;
    FFilter.OnlyLeaves = fresh.OnlyLeaves;
}

// Also clears leaf mode and the name condition in FFilter, so a later switch back to root 0 starts
// from neither. Unlike the setters, this loads at once.
void TFrameListTaskTree::SetSubtreeRoot(int taskId) {
    FRootTaskId = taskId;
    FFilter.OnlyLeaves = false;
    FFilter.NameFilter = QStringLiteral("**");
    LoadTasks();
}

void TFrameListTaskTree::LoadTasks() {
    // Snapshots the filter and root. Later setter calls do not affect Refresh until the next
    // LoadTasks.
    FLoadedFilter = FFilter;
    FLoadedRoot = FRootTaskId;
    FLoaded = true;
    Open();
    ShowRows(false);
}

void TFrameListTaskTree::Refresh() {
    // A Refresh before any load builds the statement from the current filters instead.
    if (!FLoaded) {
        LoadTasks();
        return;
    }
    Open();
    ShowRows(true);
}

void TFrameListTaskTree::Open() {
    try {
        // The previous query is handed over, so the query object can be reused. Root 1 or more
        // takes the subtree and ignores the filter.
        qTask = FLoadedRoot > 0 ? OpenTaskSubtree(FData, FLoadedRoot, std::move(qTask))
                                : OpenTaskList(FData, FLoadedFilter, std::move(qTask));
    } catch (const EDatabaseError& error) {
        // On failure qTask becomes empty, and the following ShowRows clears the grid instead of
        // showing stale rows.
        qTask.reset();
        FData.Prompt().Error(error.Message());
    }
}

void TFrameListTaskTree::ShowRows(bool keepCurrent) {
    // Leaf mode needs both the leaf flag and no subtree root, the same rule OnlyLeaves() gives.
    const bool leaves = FLoadedFilter.OnlyLeaves && FLoadedRoot <= 0;
    auto* model = static_cast<TGridModel*>(FGrid->View()->model());
    // A reload rebuilds the tree; the branches the user opened stay open.
    QSet<int> expanded;
    // Expanded branches are recorded by task id before Load resets the model and loses the
    // expansion. Ids are used because rows may change position after the reload.
    if (keepCurrent && model->IsTree())
        for (int row = 0; row < FGrid->RowCount(); ++row)
            if (FGrid->View()->isExpanded(model->IndexOfRow(row))) expanded.insert(FGrid->Rows().Id(row));
    // An empty parent field makes the grid flat; otherwise rows nest under FIDParentTask.
    FGrid->SetParentField(leaves ? QString() : QStringLiteral("FIDParentTask"));
    for (const QString& field : kLeafFields) FGrid->SetColumnVisible(field, leaves);
    FGrid->SetFooterVisible(leaves);
    // With no query the grid is emptied, but the columns and footer are already set for the
    // requested mode.
    if (!qTask) {
        FGrid->Clear();
        return;
    }
    FGrid->Load(*qTask, keepCurrent);
    // Runs after Load, because Load turns on the decoration for any tree; the flat leaf list gets
    // none.
    FGrid->View()->setRootIsDecorated(!leaves);
    if (!expanded.isEmpty()) {
        for (int row = 0; row < FGrid->RowCount(); ++row)
            if (expanded.contains(FGrid->Rows().Id(row))) FGrid->View()->expand(model->IndexOfRow(row));
        // Scrolls after the expanding, since opening branches above the current row moves it down.
        FGrid->View()->scrollTo(FGrid->View()->currentIndex());
    }
}

void TFrameListTaskTree::SortByAttention() {
    // The grid only stores the marker. ShowRows then reloads through Load, which sorts by it,
    // keeping the current row and the open branches.
    FGrid->SetSortMarker({QStringLiteral("koefvnim"), TSortOrder::Descending});
    if (qTask) ShowRows(true);
}

TTaskPressure TFrameListTaskTree::RowPressure(int row) const {
    // Rows outside the grid, such as the -1 of an invalid index, get no highlighting.
    if (row < 0 || row >= FGrid->RowCount()) return TTaskPressure::None;
    const TGridRows& rows = FGrid->Rows();
    return TaskPressure(rows.Value(row, QStringLiteral("Laboriousness")).toDouble(),
                        rows.Value(row, QStringLiteral("DatePlanCompletion")).toDouble(),
                        rows.Value(row, QStringLiteral("DateFactCompletion")).toDouble(), TClock::Today());
}

void TFrameListTaskTree::LocateId(int id) {
    if (qTask) FGrid->LocateId(id);
}

// Returns 0 when no query is open or the grid has no rows.
int TFrameListTaskTree::GetCurrentId() { return qTask && FGrid->RowCount() > 0 ? FGrid->CurrentId() : 0; }

void TFrameListTaskTree::SetMode(int mode) {
    // The mode changes what choosing a row does, not the rows: a tree already shown stays, and one not
    // yet loaded waits for its host's first refresh instead of being read twice.
    TCustomFrameList::SetMode(mode);
}

QWidget* TFrameListTaskTree::GetGrid() { return FGrid->View(); }

QString TFrameListTaskTree::GetCaption() {
    // Any mode other than lmBrowse counts as choosing.
    return FMode == lmBrowse ? QStringLiteral("Список задач") : QStringLiteral("Выбор задачи");
}

void TFrameListTaskTree::HandleMessage(int message, long long, long long) {
    // Messages are ignored until the first load, so a list that was never shown is not read. The
    // message parameters are not used.
    if (FLoaded && (message == WM_JOB_CHANGED || message == WM_TASK_CHANGED)) Refresh();
}

int TFrameListTaskTree::EditTask(int taskId, int parentId) {
    const auto& edit = TJobEditorHooks::Installed().EditTask;
    // Returns 0 when no task editor hook is installed, which callers treat like a cancelled edit.
    return edit ? edit(GetOwnerForm(), taskId, parentId, 0) : 0;
}

void TFrameListTaskTree::ActionNewTaskExecute() {
    // The parent is the subtree root, or 0 at the top level. If the saved task is not among the
    // rows, the list is reloaded once and the lookup retried; when it is still absent, the current
    // row stays where the reload put it.
    const int id = EditTask(0, FRootTaskId);
    if (id <= 0) return;
    if (!FGrid->LocateId(id)) {
        Refresh();
        FGrid->LocateId(id);
    }
}

void TFrameListTaskTree::ActionNewSubTaskExecute() {
    // The new task goes under the current row, or to the top level (parent 0) when the grid is
    // empty.
    const int id = EditTask(0, GetCurrentId());
    if (id <= 0) return;
    BroadcastToForms(WM_TASK_CHANGED, 0, CHANGE_SAVED);
    if (!FGrid->LocateId(id)) {
        Refresh();
        FGrid->LocateId(id);
    }
}

void TFrameListTaskTree::ActionEditTaskExecute() {
    const int current = GetCurrentId();
    // With no row the editor opens on a new task where "Создать задачу" would put it.
    const int id = EditTask(current, current > 0 ? 0 : FRootTaskId);
    if (id > 0) BroadcastToForms(WM_TASK_CHANGED, 0, CHANGE_SAVED);
}

void TFrameListTaskTree::ActionDelTaskExecute() {
    const int id = GetCurrentId();
    if (id <= 0) return;
    // The name is read before the confirmation and the delete, because afterwards the row may be
    // gone.
    const QString name = FGrid->CurrentValue(QStringLiteral("NameTask")).toString();
    TPrompt& prompt = FData.Prompt();
    if (!prompt.Confirm(QStringLiteral("Вы действительно хотите удалить задачу -") + name + QLatin1Char('?'),
                        TMsgButton::No))
        return;
    switch (DeleteUnusedTask(FData, id)) {
    case TTaskDeleteResult::Deleted:
        BroadcastToForms(WM_TASK_CHANGED, id, CHANGE_DELETED);
        // After the broadcast, the list reloads only while the deleted id is still among the
        // grid's rows.
        if (FGrid->Rows().RowOfId(id) >= 0) Refresh();
        break;
    case TTaskDeleteResult::HasJobs:
        prompt.Inform(QStringLiteral("Задача ") + name + QStringLiteral(" не может быть удалена т.к. имеет работы"));
        break;
    case TTaskDeleteResult::HasSubtasks:
        prompt.Inform(QStringLiteral("Задача ") + name +
                      QStringLiteral(" не может быть удалена т.к. имеет подчиненные задачи"));
        break;
    case TTaskDeleteResult::Missing:
        // The task no longer exists, so the list reloads to drop the stale row.
        Refresh();
        break;
    case TTaskDeleteResult::Failed:
        break;
    }
}

void TFrameListTaskTree::ActionPlanJobExecute() {
    const int id = GetCurrentId();
    if (id <= 0) return;
    try {
        // A job can only be planned for a task without subtasks. The check runs against the
        // database, and a database error stops the command with its message.
        if (FData.TaskHasChildren(id)) {
            FData.Prompt().Inform(QStringLiteral("Для задачи, содержащей подчиненные, нельзя создать дело"));
            return;
        }
    } catch (const EDatabaseError& error) {
        FData.Prompt().Error(error.Message());
        return;
    }
    const auto& newJob = TJobEditorHooks::Installed().NewJobDialog;
    // The new job is created for task id. Only a saved job (an id above 0) broadcasts the job
    // change.
    if (newJob && newJob(GetOwnerForm(), TJobEditorHooks::ModeNew, 0, 0, id) > 0)
        BroadcastToForms(WM_JOB_CHANGED, 0, CHANGE_SAVED);
}
