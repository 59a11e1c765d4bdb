/*
 * Makes lookup choosers that open a modal chooser list of persons, customers or projects, each
 * returning the chosen id.
 */
#include "lists/widgets/ReferenceChoosers.h"

#include <QApplication>
#include <QPointer>

#include "lists/widgets/FrameListCustomer.h"
#include "lists/widgets/FrameListPersons.h"
#include "lists/widgets/FrameListProject.h"
#include "lists/widgets/ListWindows.h"

namespace {

template <class TFrame>
TLookupEdit::TChooser Chooser(TdmMain& data, QWidget* owner) {
    // When the owner has been destroyed, the chooser opens over the active window instead.
    QPointer<QWidget> guard(owner);
    // data is captured by reference, so it must outlive the chooser.
    return [&data, guard](int currentId, const QString& filter) {
        QWidget* over = guard ? guard.data() : QApplication::activeWindow();
        // An empty filter is passed on as a null string, so that ChooseFromList sets no "**"
        // filter.
        return ChooseFromList(currentId, FrameFactory<TFrame>(data), over,
                              filter.isEmpty() ? QString() : filter);
    };
}

}  // namespace

TLookupEdit::TChooser PersonChooser(TdmMain& data, QWidget* owner) { return Chooser<TFrameListPersons>(data, owner); }

TLookupEdit::TChooser CustomerChooser(TdmMain& data, QWidget* owner) { return Chooser<TFrameListCustomer>(data, owner); }

TLookupEdit::TChooser ProjectChooser(TdmMain& data, QWidget* owner) { return Chooser<TFrameListProject>(data, owner); }
