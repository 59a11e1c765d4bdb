/*
 * Builds the find dialog of a list grid and turns its controls into a search request. Request
 * reads the text, the chosen grid column, the match kind and the direction into a
 * TGridFindRequest; FindNext checks the text, hands the request to the OnFind callback and reports
 * the outcome in the label under the fields. The dialog stays open between searches, and typing
 * new text clears the last result.
 */
#include "lists/widgets/FormFindInGrid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormFindInGrid::TFormFindInGrid(const QList<QPair<int, QString>>& columns, QWidget* parent)
    : TFormBase(parent),
      EditText(new QLineEdit(this)),
      ComboColumn(new QComboBox(this)),
      ComboMatch(new QComboBox(this)),
      RadioDown(new QRadioButton(QStringLiteral("Вниз"), this)),
      RadioUp(new QRadioButton(QStringLiteral("Вверх"), this)),
      ButtonFind(new QPushButton(QStringLiteral("Найти далее"), this)),
      ButtonClose(new QPushButton(QStringLiteral("Закрыть"), this)),
      LabelResult(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Найти"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    // Each item keeps its grid column number as data, so SetColumn and Request work by that
    // number, not by the item's place in the list.
    for (const auto& [column, title] : columns) ComboColumn->addItem(title, column);
    // The order of TTextMatch.
    ComboMatch->addItems({QStringLiteral("С начала поля"), QStringLiteral("С любой частью поля"),
                          QStringLiteral("Поле целиком")});
    // The default match is any part of the field.
    ComboMatch->setCurrentIndex(int(TTextMatch::Part));
    RadioDown->setChecked(true);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Образец:"), EditText);
    fields->addRow(QStringLiteral("Поиск в:"), ComboColumn);
    fields->addRow(QStringLiteral("Совпадение:"), ComboMatch);
    auto* direction = new QHBoxLayout;
    direction->addWidget(RadioDown);
    direction->addWidget(RadioUp);
    direction->addStretch(1);
    fields->addRow(QStringLiteral("Направление:"), direction);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ButtonFind);
    buttons->addWidget(ButtonClose);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(LabelResult);
    EditText->setMinimumWidth(220);

    // As the default button, "Найти далее" takes Enter; Close is kept from becoming default when
    // it gets focus, so Enter never closes the dialog.
    ButtonFind->setDefault(true);
    ButtonClose->setAutoDefault(false);
    connect(ButtonFind, &QPushButton::clicked, this, &TFormFindInGrid::FindNext);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormFindInGrid::reject);
    // Clears an old "not found" message once the sample text changes.
    connect(EditText, &QLineEdit::textChanged, LabelResult, &QLabel::clear);
}

void TFormFindInGrid::SetColumn(int column) {
    const int item = ComboColumn->findData(column);
    // A column not offered leaves the selection as it was.
    if (item >= 0) ComboColumn->setCurrentIndex(item);
}

TGridFindRequest TFormFindInGrid::Request() const {
    TGridFindRequest request;
    request.Text = EditText->text();
    // With no columns offered currentData is invalid and the column becomes 0.
    request.Column = ComboColumn->currentData().toInt();
    // The match kind is the item's position, so the items must stay in the order of TTextMatch.
    request.Match = TTextMatch(ComboMatch->currentIndex());
    request.Backward = RadioUp->isChecked();
    return request;
}

void TFormFindInGrid::FindNext() {
    const TGridFindRequest request = Request();
    if (request.Text.isEmpty()) {
        LabelResult->setText(QStringLiteral("Введите текст для поиска."));
        EditText->setFocus();
        return;
    }
    // With no OnFind set the search counts as not found.
    const bool found = OnFind && OnFind(request);
    // A hit clears the label; a miss names the text searched for.
    LabelResult->setText(found ? QString() : QStringLiteral("Текст «%1» не найден.").arg(request.Text));
}
