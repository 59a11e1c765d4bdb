/*
 * Opens list dialogs over a frame factory, either for browsing (modal, or modeless when a
 * reference is given) or for choosing one id, which is returned.
 */
#include "lists/widgets/ListWindows.h"

#include "lists/widgets/CustomFrameList.h"
#include "lists/widgets/FormBaseList.h"

TFormBaseList* ShowListWindow(const TFrameFactory& frameFactory, QWidget* owner, QPointer<TFormBaseList>* reference) {
    auto* dialog = new TFormBaseList(frameFactory, owner);
    dialog->SetListMode(TCustomFrameList::lmBrowse);
    if (reference) {
        *reference = dialog;
        dialog->SetFreeOnClose(true);
        dialog->show();
        return dialog;
    }
    dialog->exec();
    delete dialog;
    return nullptr;
}

int ChooseFromList(int currentId, const TFrameFactory& frameFactory, QWidget* owner, const QString& text) {
    TFormBaseList dialog(frameFactory, owner);
    dialog.SetListMode(TCustomFrameList::lmChoose);
    if (currentId > 0) dialog.LocateId(currentId);
    // A null text sets no filter, but an empty text that is not null still sets "**".
    if (!text.isNull()) dialog.SetFilterText(QLatin1Char('*') + text + QLatin1Char('*'));
    // Any result other than Accepted returns 0, whatever row is current.
    if (dialog.exec() != QDialog::Accepted) return 0;
    return dialog.GetCurrentId();
}
