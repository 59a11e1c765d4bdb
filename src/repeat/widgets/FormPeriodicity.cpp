/*
 * Dialog that edits one repeat rule. One radio group picks one of four kind pages, shown in a
 * stacked widget; a second group picks how the series ends: no end, after a count, or at a date.
 * Page edits, the kind and end-mode setters and the count spin box all lead to ShowCalculatedEnd,
 * which builds the current rule through GetRule and writes the computed end into DateEnd.
 * FShowingEnd tells these programmatic writes apart from user edits of DateEnd, which switch to
 * the fixed-date mode. SetBaseDate or SetRule load the form, and GetRule reads it back from the
 * visible page.
 */
#include "repeat/widgets/FormPeriodicity.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "repeat/widgets/FrameDaily.h"
#include "repeat/widgets/FrameMonthly.h"
#include "repeat/widgets/FrameWeekly.h"
#include "repeat/widgets/FrameYearly.h"
#include "storage/Clock.h"
#include "storage/RussianPlural.h"

namespace {

// Shared setup for both date fields, so the begin and end dates use the same day.month.year form
// and both open a calendar popup.
QDateEdit* NewDateEdit(QWidget* parent) {
    auto* edit = new QDateEdit(parent);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

}  // namespace

TFormPeriodicity::TFormPeriodicity(QWidget* parent)
    : TFormBase(parent),
      DateBegin(NewDateEdit(this)),
      SpinCount(new QSpinBox(this)),
      LabelCount(new QLabel(this)),
      DateEnd(NewDateEdit(this)),
      ButtonOk(new QPushButton(QStringLiteral("OK"), this)),
      ButtonCancel(new QPushButton(QStringLiteral("Отмена"), this)),
      ButtonRemove(new QPushButton(QStringLiteral("Удалить повторение"), this)),
      FPageStack(new QStackedWidget(this)) {
    setWindowTitle(QStringLiteral("Повторение"));
    auto* layout = new QVBoxLayout(this);

    auto* repeat = new QGroupBox(QStringLiteral("Повторять"), this);
    auto* repeatLayout = new QHBoxLayout(repeat);
    auto* kinds = new QVBoxLayout;
    auto* kindGroup = new QButtonGroup(this);
    const QStringList kindNames{QStringLiteral("ежедневно"), QStringLiteral("еженедельно"),
                                QStringLiteral("ежемесячно"), QStringLiteral("ежегодно")};
    // The page index is also the kind, the radio button id and the stacked-widget index, so
    // SetKind uses one number for all three. The loop below relies on there being exactly four
    // pages.
    FPages = {new TFrameDaily(this), new TFrameWeekly(this), new TFrameMonthly(this), new TFrameYearly(this)};
    for (int k = 0; k < 4; ++k) {
        FKindButtons[k] = new QRadioButton(kindNames[k], repeat);
        kindGroup->addButton(FKindButtons[k], k);
        kinds->addWidget(FKindButtons[k]);
        FPageStack->addWidget(FPages[k]);
        // A page edit recomputes the end only in the count mode, where DateEnd shows where the
        // counted series stops.
        connect(FPages[k], &TFrameRepeatPage::ValuesChanged, this, [this] {
            if (FEndMode == emAfterCount) ShowCalculatedEnd();
        });
    }
    kinds->addStretch(1);
    repeatLayout->addLayout(kinds);
    repeatLayout->addWidget(FPageStack, 1);
    connect(kindGroup, &QButtonGroup::idClicked, this, &TFormPeriodicity::SetKind);
    layout->addWidget(repeat);

    auto* limits = new QGroupBox(QStringLiteral("Пределы повторений"), this);
    auto* grid = new QGridLayout(limits);
    grid->addWidget(new QLabel(QStringLiteral("Начало:"), limits), 0, 0);
    grid->addWidget(DateBegin, 0, 1);
    auto* endGroup = new QButtonGroup(this);
    const QStringList endNames{QStringLiteral("нет конечной даты"), QStringLiteral("завершить после:"),
                               QStringLiteral("дата окончания:")};
    for (int m = 0; m < 3; ++m) {
        FEndButtons[m] = new QRadioButton(endNames[m], limits);
        endGroup->addButton(FEndButtons[m], m);
        grid->addWidget(FEndButtons[m], m, 2);
    }
    SpinCount->setRange(1, kMaxRepeatCount);
    auto* count = new QHBoxLayout;
    count->addWidget(SpinCount);
    count->addWidget(LabelCount);
    count->addStretch(1);
    grid->addLayout(count, 1, 3);
    grid->addWidget(DateEnd, 2, 3);
    connect(endGroup, &QButtonGroup::idClicked, this, &TFormPeriodicity::SetEndMode);
    // Editing the count updates the word after it and switches to the count mode; SetEndMode then
    // recomputes the end date.
    connect(SpinCount, &QSpinBox::valueChanged, this, [this] {
        ShowCountWord();
        SetEndMode(emAfterCount);
    });
    // Only a user edit reaches this point with FShowingEnd clear. It selects the fixed-date mode
    // directly rather than through SetEndMode, so the typed date is not replaced by a recalculated
    // one.
    connect(DateEnd, &QDateEdit::dateChanged, this, [this] {
        if (FShowingEnd) return;
        FEndMode = emAtDate;
        FEndButtons[emAtDate]->setChecked(true);
    });
    layout->addWidget(limits);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // With autoDefault off on all three buttons, focus does not move the default, so Enter stays
    // on OK once setDefault runs below.
    for (QPushButton* button : {ButtonOk, ButtonCancel, ButtonRemove}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    ButtonOk->setDefault(true);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ButtonOk, &QPushButton::clicked, this, [this] { CloseWith(QDialog::Accepted); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { CloseWith(QDialog::Rejected); });
    connect(ButtonRemove, &QPushButton::clicked, this, [this] { CloseWith(ResultRemove); });

    // Start-up state: all pages are prefilled from today, both dates show today, the count gets
    // its default, no end is chosen and the daily page shows. The spin box is blocked while
    // setting the count; otherwise its handler would switch the end mode to the count.
    const TDateTime now = TClock::Now();
    FBaseDate = DateOf(now);
    InitPages(FBaseDate);
    DateBegin->setDate(DaysToDate(now));
    ShowEndDate(now);
    {
        const QSignalBlocker blocker(SpinCount);
        SpinCount->setValue(kDefaultRepeatCount);
    }
    ShowCountWord();
    FEndButtons[emNoEnd]->setChecked(true);
    SetKind(pkDaily);
}

void TFormPeriodicity::ShowCountWord() {
    // After "завершить после:" the word is in the genitive: "1 повторения", "2 повторений".
    LabelCount->setText(RussianPlural(SpinCount->value(), QStringLiteral("повторения"), QStringLiteral("повторений"),
                                      QStringLiteral("повторений")));
}

// Each button passes its own code here: Accepted, Rejected or ResultRemove (2). The code is stored
// in FCloseResult before TryClose is called.
void TFormPeriodicity::CloseWith(int result) {
    FCloseResult = result;
    TryClose();
}

void TFormPeriodicity::InitPages(TDateTime date) {
    for (TFrameRepeatPage* page : FPages) page->InitFromDate(date);
}

// FShowingEnd is raised around setDate so the dateChanged handler ignores this write and the
// chosen end mode stays as it is.
void TFormPeriodicity::ShowEndDate(TDateTime date) {
    FShowingEnd = true;
    DateEnd->setDate(DaysToDate(date));
    FShowingEnd = false;
}

// Passes the rule built from the current controls, FBaseDate and the count to CalcEndDate, then
// shows the result. The base passed is FBaseDate, set when the form was loaded, not whatever
// DateBegin shows now.
void TFormPeriodicity::ShowCalculatedEnd() {
    TPeriodicityRule rule = GetRule();
    ShowEndDate(CalcEndDate(rule, FBaseDate, SpinCount->value()));
}

// kind indexes the arrays without a check, so it must be 0 to 3. setChecked does not emit
// idClicked, so calling it here does not re-enter this method.
void TFormPeriodicity::SetKind(int kind) {
    FKind = kind;
    FKindButtons[kind]->setChecked(true);
    FPageStack->setCurrentIndex(kind);
    ShowCalculatedEnd();
}

// mode indexes FEndButtons without a check and must be 0 to 2. DateEnd is recomputed whichever
// mode is chosen.
void TFormPeriodicity::SetEndMode(int mode) {
    FEndMode = mode;
    FEndButtons[mode]->setChecked(true);
    ShowCalculatedEnd();
}

// A new date resets every page to that date and falls back to no end date; SetEndMode then
// refreshes DateEnd.
void TFormPeriodicity::SetBaseDate(TDateTime date) {
    FBaseDate = DateOf(date);
    DateBegin->setDate(DaysToDate(date));
    InitPages(date);
    SetEndMode(emNoEnd);
}

// The order of steps matters. Pages are reset from the rule's begin date before its own values go
// onto the page, so InitPages does not overwrite them. The count is set with signals blocked so
// the count mode is not forced. SetKind recomputes DateEnd, and a nonzero stored end date replaces
// that computed date last. A NumRepeat of 0 keeps the current count.
void TFormPeriodicity::SetRule(const TPeriodicityRule& rule) {
    FBaseDate = DateOf(rule.DateBegin);
    DateBegin->setDate(DaysToDate(rule.DateBegin));
    InitPages(rule.DateBegin);
    FEndMode = EndModeOf(rule);
    FEndButtons[FEndMode]->setChecked(true);
    if (rule.NumRepeat != 0) {
        const QSignalBlocker blocker(SpinCount);
        SpinCount->setValue(rule.NumRepeat);
    }
    ShowCountWord();
    // A kind outside daily..yearly falls back to daily, so the page index stays within 0..3.
    const int kind = rule.KindPeriodicity >= pkDaily && rule.KindPeriodicity <= pkYearly ? int(rule.KindPeriodicity) : int(pkDaily);
    FPages[kind]->SetValues(ValuesOf(rule));
    SetKind(kind);
    if (rule.DateEnd != 0) ShowEndDate(rule.DateEnd);
}

// Only the visible page's values enter the rule. Both dates and the count are passed whatever the
// end mode, along with that mode.
TPeriodicityRule TFormPeriodicity::GetRule() const {
    return ComposeRule(DateToDays(DateBegin->date()), TPeriodicityKind(FKind), FPages[FKind]->GetValues(),
                       TRepeatEndMode(FEndMode), SpinCount->value(), DateToDays(DateEnd->date()));
}
