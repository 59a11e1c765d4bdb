#pragma once

#include <QPointer>
#include <QString>

#include "lists/widgets/FrameFactory.h"

class QWidget;
class TFormBaseList;

// Opens a browsing list dialog. With a reference the dialog is shown without waiting, frees
// itself when closed (the reference then clears) and is returned; otherwise it is shown modally,
// freed, and nullptr is returned.
TFormBaseList* ShowListWindow(const TFrameFactory& frameFactory, QWidget* owner,
                              QPointer<TFormBaseList>* reference = nullptr);

// Opens a chooser on the row of currentId (when listed) with the filter *text* (when text is not
// null) and returns the chosen id, or 0 when the user closed it otherwise than with OK.
int ChooseFromList(int currentId, const TFrameFactory& frameFactory, QWidget* owner,
                   const QString& text = QString());
