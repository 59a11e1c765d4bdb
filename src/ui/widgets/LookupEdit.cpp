/*
 * A lookup field: a combo box over a TLookupModel whose row 0 is an empty entry with id 0,
 * optional buttons to open a chooser and to clear the value, and the query the rows came from.
 * Every change made by the user goes through Choose, which skips repeats, asks CanChoose and emits
 * IdChosen, while SetId changes the value silently. FLastId is the last value set, and FUnlistedId
 * is a linked id that no row offers.
 */
#include "ui/widgets/LookupEdit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>

#include "ui/widgets/LookupModel.h"
#include "ui/widgets/ComboWidths.h"


TLookupEdit::TLookupEdit(bool withButtons, QWidget* parent)
    : QWidget(parent),
      Combo(new QComboBox(this)),
      ButtonChoose(new QToolButton(this)),
      ButtonClear(new QToolButton(this)),
      FModel(new TLookupModel(this)),
      FWithButtons(withButtons) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(Combo, 1);
    layout->addWidget(ButtonChoose);
    layout->addWidget(ButtonClear);
    setFocusProxy(Combo);
    Combo->installEventFilter(this);
    ButtonChoose->setText(QStringLiteral("…"));
    ButtonChoose->setFocusPolicy(Qt::NoFocus);
    ButtonClear->setText(QStringLiteral("−"));
    ButtonClear->setFocusPolicy(Qt::NoFocus);
    // Stays hidden until SetChooser supplies a chooser.
    ButtonChoose->setVisible(false);
    ButtonClear->setVisible(withButtons);
    Combo->setModel(FModel);
    // Sized to its widest entry, a choice of ten thousand tasks would measure every name on show.
    Combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Combo->setMinimumContentsLength(12);
    connect(Combo, &QComboBox::activated, this, [this](int index) { Choose(FModel->Id(index)); });
    connect(ButtonChoose, &QToolButton::clicked, this, [this] { ChooseFromList(); });
    connect(ButtonClear, &QToolButton::clicked, this, &TLookupEdit::ClearValue);
    if (withButtons) {
        // Made only with the buttons, and active while focus is on the combo or a button of this
        // edit.
        auto* choose = new QShortcut(QKeySequence(Qt::Key_F4), this, this, [this] { ChooseFromList(); },
                                     Qt::WidgetWithChildrenShortcut);
        FClearShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), this, this, &TLookupEdit::ClearValue,
                                       Qt::WidgetWithChildrenShortcut);
        Q_UNUSED(choose);
    }
}

void TLookupEdit::SetQuery(TQueryPtr query, const QString& keyField, const QString& textField) {
    FQuery = std::move(query);
    FKeyField = keyField;
    // Read before the model is replaced, since Id depends on the current row.
    const int id = Id();
    // Row 0 is the empty entry with id 0, so "nothing" can always be shown.
    QList<QString> texts{QString()};
    QList<int> ids{0};
    for (FQuery->First(); !FQuery->Eof(); FQuery->Next()) {
        texts << FQuery->AsString(textField);
        ids << FQuery->AsInteger(keyField);
    }
    FitComboToTexts(Combo, texts);
    {
        // Keeps the combo's signals quiet for outside listeners while the rows are swapped.
        const QSignalBlocker quiet(Combo);
        FModel->Reset(std::move(texts), std::move(ids));
    }
    // Read again, the list has every row that still exists: a value it lacks is gone.
    SetId(FModel->RowOf(id) < 0 ? 0 : id);
}

int TLookupEdit::Id() const {
    const int listed = FModel->Id(Combo->currentIndex());
    return listed != 0 ? listed : FUnlistedId;
}

void TLookupEdit::SetId(int id) {
    const int index = FModel->RowOf(id);
    // A link to a row the list does not offer (a hidden category, a deleted customer) is kept, with
    // an empty text, until the user chooses something else.
    FUnlistedId = index < 0 ? id : 0;
    // An unlisted id shows the empty row 0. For example, SetId(7) with no row for 7 leaves
    // FUnlistedId at 7, and Id() returns 7 while the text is empty.
    Combo->setCurrentIndex(index < 0 ? 0 : index);
    // Remembered so that Choose can skip a repeat and restore this value after a refusal.
    FLastId = Id();
}

TMyQuery* TLookupEdit::RowOf(int id) const {
    // An empty value or a key that Locate does not find gives null; otherwise the query itself is
    // returned, to be read by the caller.
    if (!FQuery || id == 0 || !FQuery->Locate(FKeyField, id)) return nullptr;
    return FQuery.get();
}

int TLookupEdit::RowValue(const QString& field) const {
    const TMyQuery* row = RowOf(Id());
    return row ? row->AsInteger(field) : 0;
}

void TLookupEdit::SetChooser(TChooser chooser) {
    FChooser = std::move(chooser);
    // The button needs both: the edit made with buttons, and a chooser to call.
    ButtonChoose->setVisible(FWithButtons && FChooser);
}

void TLookupEdit::ChooseFromList(const QString& filter) {
    if (!FChooser || !isEnabled()) return;
    const int id = FChooser(Id(), filter);
    // The chooser gets the current id and the typed filter; only a positive id counts as a choice,
    // so 0 or less leaves the value.
    if (id > 0) Choose(id);
}

void TLookupEdit::ClearValue() {
    if (isEnabled()) Choose(0);
}

void TLookupEdit::Choose(int id) {
    // Repeats are dropped, so IdChosen fires only on a real change.
    if (id == FLastId) return;
    if (CanChoose && id != 0 && !CanChoose(id)) {
        // Refused: the combo goes back to the last value, which a pick from the drop-down may have
        // moved.
        SetId(FLastId);
        return;
    }
    SetId(id);
    Q_EMIT IdChosen(Id());
}

bool TLookupEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Combo) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && ChooseOnKey && FChooser) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // A printable key without Ctrl or Alt opens the chooser with that character as its filter
        // and is consumed, so the combo's own type-ahead never sees it; keys with Ctrl or Alt pass
        // through.
        if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            ChooseFromList(text);
            return true;
        }
    }
    if (ChooseOnly) {
        // Only the chooser changes the value: the drop-down, the arrow keys and the wheel do nothing.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
                key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Space)
                return true;
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TLookupEdit::SetClearKey(const QKeySequence& key) {
    // Does nothing while there is no clear shortcut.
    if (FClearShortcut) FClearShortcut->setKey(key);
}
