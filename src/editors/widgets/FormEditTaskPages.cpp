/*
 * Shows one lower page under the task, either its jobs or its subtask tree, or no page at all. Two
 * actions toggle the pages and the window is resized to fit. FLowerPage records the page shown,
 * and event() uses it to decide which list receives change notifications.
 */
#include <QAction>
#include <QLayout>

#include "editors/widgets/FormEditTask.h"
#include "ui/widgets/LookupEdit.h"
#include "lists/widgets/FrameListJob.h"
#include "lists/widgets/FrameListTaskTree.h"
#include "model/Task.h"

void TFormEditTask::ShowLowerPage(int page) {
    FLowerPage = page;
    PanelListJob->setVisible(page != lpNone);
    FrameListJob->setVisible(page == lpJobs);
    FrameTaskTree->setVisible(page == lpTasks);
    ActionWork->setText(page == lpJobs ? QStringLiteral("Скрыть") : QStringLiteral("Дела"));
    ActionTasks->setText(page == lpTasks ? QStringLiteral("Скрыть") : QStringLiteral("Задачи"));
    // A missing task counts as id 0.
    const int taskId = Task() ? Task()->ID : 0;
    if (page == lpJobs) {
        FrameListJob->SetTaskId(taskId);
        // With a parent, its jobs are listed too.
        const int parentId = DBLookupComboboxEhTask->Id();
        // Example: task 12 with parent 5 gives "12, 5". With no parent, or a parent equal to the
        // task, the string is empty.
        FrameListJob->SetTaskIds(parentId > 0 && parentId != taskId
                                     ? QString::number(taskId) + QStringLiteral(", ") + QString::number(parentId)
                                     : QString());
        FrameListJob->LoadJobs();
    } else if (page == lpTasks) {
        FrameTaskTree->SetSubtreeRoot(taskId);
    }
    AdjustHeight();
}

void TFormEditTask::ActionWorkExecute() {
    // ApplyEnablingRules disables the action for a task not yet stored, and this check keeps the
    // page from opening anyway.
    if (!ActionWork->isEnabled()) return;
    ShowLowerPage(FLowerPage == lpJobs ? lpNone : lpJobs);
}

void TFormEditTask::ActionTasksExecute() {
    if (!ActionTasks->isEnabled()) return;
    ShowLowerPage(FLowerPage == lpTasks ? lpNone : lpTasks);
}

void TFormEditTask::AdjustHeight() {
    // The lower page takes as much height again as the main panel.
    const int upper = PaneTaskMain->sizeHint().height();
    // The minimum height keeps the lower page from being squeezed below the height of the upper
    // panel.
    PanelListJob->setMinimumHeight(FLowerPage == lpNone ? 0 : upper);
    if (QLayout* layout = MainPanel()->layout()) layout->activate();
    if (QWidget::layout()) QWidget::layout()->activate();
    // Without a lower page the window shrinks back to its minimum height; with one it takes the
    // full size hint.
    resize(width(), FLowerPage == lpNone ? minimumSizeHint().height() : sizeHint().height());
}
