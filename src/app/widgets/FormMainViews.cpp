/*
 * Switches the main window's central view. The old frame is deleted, and the commands are enabled
 * according to whether a view is shown. The matching view command is checked, and the new frame
 * comes from the view factory FViews with FData. View 0 leaves only opening a base, creating one,
 * the tray commands and help enabled.
 */
#include "app/widgets/FormMain.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "app/widgets/UndoDeletionControl.h"
#include "lists/widgets/FrameBaseMain.h"

void TFormMain::SetMainView(int view) {
    FMainView = view;
    delete FMainFrame;
    // This blanket pass must come first: the commands enabled below and the undo command's own
    // state overwrite what it sets.
    for (QAction* action : findChildren<QAction*>()) {
        if (action->menu()) continue;
        action->setEnabled(view != 0);
    }
    ActionOpen->setEnabled(true);
    ActionOpenServer->setEnabled(true);
    ActionCreate->setEnabled(true);
    // The tray's commands are the way back to a hidden window and out of the program, and help
    // needs no base.
    for (QAction* always : {ActionShow, ActionExit, ActionOpenSite, ActionAbout}) always->setEnabled(true);
    // The undo command is a child of this window too, so the loop just changed it; Refresh resets
    // it from the deletion log.
    FUndo->Refresh();
    for (QAction* action : FViewGroup->actions()) action->setChecked(false);
    const QList<QAction*> viewActions{ActionViewDay, ActionViewTreeDays, ActionViewWeek, ActionViewListJobs,
                                      ActionViewListTasks};
    // Views 1 to 5 map to the commands in list order; view 3, say, checks ActionViewWeek, and any
    // other number leaves none checked.
    if (view >= 1 && view <= 5) viewActions[view - 1]->setChecked(true);
    TFrameBaseMain* frame = view >= 1 && view <= 5 && FViews ? FViews(view, FData, this) : nullptr;
    FMainFrame = frame;
    if (frame) {
        setCentralWidget(frame);
        frame->setFocus();
    } else {
        // With no frame, a blank widget fills the central area.
        auto* empty = new QWidget(this);
        setCentralWidget(empty);
    }
}
