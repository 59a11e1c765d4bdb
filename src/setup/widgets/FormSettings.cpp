/*
 * Builds the settings dialog's four tabs and wires their controls. Each control's change signal
 * marks the form as edited, the new-version box and its action mirror each other, and the days
 * word and the folder button update what sits beside them. The constructor creates every control,
 * lays the controls out in the tabs, connects them and only then loads values, so loading already
 * runs through these connections. Values move between the controls and the settings object in
 * LoadFromObject and SaveToObject, and SetSettings hands the object in and reloads.
 */
#include "setup/widgets/FormSettings.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "storage/RussianPlural.h"

namespace {

// Shows hours and minutes only, the same way for times of day and for durations such as the
// minimum job length and the scroll step. Seconds cannot be entered, which matches FromTime, since
// that keeps only the hour and minute.
QTimeEdit* TimePicker() {
    auto* picker = new QTimeEdit;
    picker->setDisplayFormat(QStringLiteral("HH:mm"));
    return picker;
}

// The word after the days box follows its number: "1 день", "3 дня", "7 дней".
QString DaysWord(int days) {
    // This is called again on each value change of the days box, so the word never lags behind the
    // number.
    return RussianPlural(days, QStringLiteral("день"), QStringLiteral("дня"), QStringLiteral("дней"));
}

}  // namespace

// Members are built in the order the header declares them, and each time picker comes from
// TimePicker. The tab pages get their parent when they are added to PageControl, while the button
// group and the action are owned by the form itself.
TFormSettings::TFormSettings(TdmMain& data, QWidget* parent)
    : TFormBaseEdit(data, parent),
      PageControl(new QTabWidget(MainPanel())),
      TabSheetMain(new QWidget),
      DateTimePickerTimeStart(TimePicker()),
      DateTimePickerTimeEnd(TimePicker()),
      ComboBoxCustomer(new QComboBox),
      ComboBoxPlace(new QComboBox),
      sescale(new QSpinBox),
      DateTimePickerMinJobDurationForShowInWorkDay(TimePicker()),
      dtpScroll(TimePicker()),
      RadioGroupMainView(new QButtonGroup(this)),
      CheckBoxAutostart(new QCheckBox(QStringLiteral("Запускать при входе в систему"))),
      TabSheetEvents(new QWidget),
      CheckBoxEventOnlyOnce(new QCheckBox(QStringLiteral("Выводить события один раз в день"))),
      CheckBoxEventYestoday(new QCheckBox(QStringLiteral("Показывать вчерашние события "))),
      SpinEditDaysBefor(new QSpinBox),
      TabSheetUpdates(new QWidget),
      CheckBoxNotifyNewVer(new QCheckBox(QStringLiteral("Уведомлять о новых версиях"))),
      CheckBoxNotifyNewVerBetta(new QCheckBox(QStringLiteral("в том числе о бета-версиях"))),
      ActionNotifyNewVer(new QAction(QStringLiteral("Уведомлять о новых версиях"), this)),
      TabSheetBackup(new QWidget),
      EditBackupFolder(new QLineEdit),
      ButtonBackupFolder(new QPushButton(QStringLiteral("Выбрать…"))),
      SpinBackupDaily(new QSpinBox),
      SpinBackupWeekly(new QSpinBox),
      SpinBackupMonthly(new QSpinBox) {
    setWindowTitle(QStringLiteral("Настройки"));
    auto* layout = new QVBoxLayout(MainPanel());
    layout->addWidget(PageControl);
    // Tabs appear in the order they are added here, and index 0, the main tab, is made current
    // below.
    PageControl->addTab(CreateMainTab(), QStringLiteral("Основные"));
    PageControl->addTab(CreateEventsTab(), QStringLiteral("События"));
    PageControl->addTab(CreateUpdatesTab(), QStringLiteral("Обновления"));
    PageControl->addTab(CreateBackupTab(), QStringLiteral("Резервные копии"));
    PageControl->setCurrentIndex(0);
    // The connections are made before the first load so that every control already exists. They
    // fire during loading too, because setting a value programmatically emits the same signals as
    // editing it.
    ConnectChanges();
    // A fixed border: the dialog keeps the size its contents need.
    this->layout()->setSizeConstraint(QLayout::SetFixedSize);
    // FSettings is still null at this point, so this load sets only the autostart box from its
    // file. SetSettings loads everything else.
    LoadFromObject();
}

// Fills TabSheetMain with a two-by-two grid of groups (working time, defaults, calendar scale and
// first view). The autostart box goes below them and spans both columns.
QWidget* TFormSettings::CreateMainTab() {
    auto* workTime = new QGroupBox(QStringLiteral("Рабочее время"));
    auto* workForm = new QFormLayout(workTime);
    workForm->addRow(QStringLiteral("начало"), DateTimePickerTimeStart);
    workForm->addRow(QStringLiteral("завершения"), DateTimePickerTimeEnd);

    auto* defaults = new QGroupBox(QStringLiteral("Значения по умолчанию"));
    auto* defaultsForm = new QFormLayout(defaults);
    // Keeps both boxes wide enough for about 20 characters even while they are empty, which is how
    // they stay when no base is open and their lists are never filled.
    for (QComboBox* combo : {ComboBoxCustomer, ComboBoxPlace}) combo->setMinimumContentsLength(20);
    defaultsForm->addRow(QStringLiteral("Заказчик"), ComboBoxCustomer);
    defaultsForm->addRow(QStringLiteral("Место исполнения"), ComboBoxPlace);

    auto* scale = new QGroupBox(QStringLiteral("Масштаб календаря"));
    auto* scaleForm = new QFormLayout(scale);
    // The number of hours that fit the calendar's full height, from 4 to 18.
    sescale->setRange(4, 18);
    const QString scaleHint = QStringLiteral("Количество часов, помещающихся по вертикали на экране в полную высоту");
    sescale->setToolTip(scaleHint);
    auto* scaleLabel = new QLabel(QStringLiteral("Количество часов"));
    scaleLabel->setToolTip(scaleHint);
    scaleForm->addRow(scaleLabel, sescale);
    const QString minimumHint = QStringLiteral("Дела продолжительностью меньше указанного на календаре отображаться не будут");
    DateTimePickerMinJobDurationForShowInWorkDay->setToolTip(minimumHint);
    auto* minimumLabel = new QLabel(QStringLiteral("Минимальное время отображения"));
    minimumLabel->setToolTip(minimumHint);
    scaleForm->addRow(minimumLabel, DateTimePickerMinJobDurationForShowInWorkDay);
    scaleForm->addRow(QStringLiteral("Шаг скроллинга"), dtpScroll);

    auto* mainView = new QGroupBox(QStringLiteral("Главное окно"));
    auto* viewColumn = new QVBoxLayout(mainView);
    const QString views[] = {QStringLiteral("Календарь - День"), QStringLiteral("Календарь - Три дня"),
                             QStringLiteral("Календарь - Неделя"), QStringLiteral("Список дел"),
                             QStringLiteral("Актуальные задачи")};
    // Button ids run from 0 to 4 in the order of the views, and the stored MainView is one more
    // than the id. For example, MainView 3 selects id 2, the week calendar. Reordering this list
    // therefore changes what every stored value means.
    int index = 0;
    for (const QString& view : views) {
        auto* button = new QRadioButton(view);
        RadioGroupMainView->addButton(button, index++);
        viewColumn->addWidget(button);
    }
    // The stretch keeps the radio buttons packed at the top of the group when the grid row is
    // taller than they need.
    viewColumn->addStretch(1);

    auto* grid = new QGridLayout(TabSheetMain);
    grid->addWidget(workTime, 0, 0);
    grid->addWidget(defaults, 0, 1);
    grid->addWidget(scale, 1, 0);
    grid->addWidget(mainView, 1, 1);
    grid->addWidget(CheckBoxAutostart, 2, 0, 1, 2);
    return TabSheetMain;
}

QWidget* TFormSettings::CreateEventsTab() {
    auto* column = new QVBoxLayout(TabSheetEvents);
    column->addWidget(CheckBoxEventOnlyOnce);
    column->addWidget(CheckBoxEventYestoday);
    auto* days = new QHBoxLayout;
    days->addWidget(new QLabel(QStringLiteral("Показывать события за ")));
    SpinEditDaysBefor->setRange(1, 20);
    days->addWidget(SpinEditDaysBefor);
    // After setRange(1, 20) the box holds 1, its new minimum, so the word starts as the one for 1.
    // The connection below keeps the word in step with every later value, whether loaded or typed.
    auto* daysWord = new QLabel(DaysWord(SpinEditDaysBefor->value()));
    daysWord->setObjectName(QStringLiteral("LabelDaysBefor"));
    connect(SpinEditDaysBefor, &QSpinBox::valueChanged, daysWord,
            [daysWord](int value) { daysWord->setText(DaysWord(value)); });
    days->addWidget(daysWord);
    days->addStretch(1);
    column->addLayout(days);
    column->addStretch(1);
    return TabSheetEvents;
}

QWidget* TFormSettings::CreateUpdatesTab() {
    auto* column = new QVBoxLayout(TabSheetUpdates);
    column->addWidget(CheckBoxNotifyNewVer);
    auto* beta = new QHBoxLayout;
    // Indents the beta box under the main box, since its option only matters when the main one is
    // on.
    beta->addSpacing(20);
    beta->addWidget(CheckBoxNotifyNewVerBetta);
    column->addLayout(beta);
    column->addStretch(1);
    ActionNotifyNewVer->setCheckable(true);
    // The box and the action mirror each other without looping, because setChecked with the value
    // already held emits no toggled. Checking the box sets the action, and the action's toggled
    // then also runs ActionNotifyNewVerExecute.
    connect(CheckBoxNotifyNewVer, &QCheckBox::toggled, ActionNotifyNewVer, &QAction::setChecked);
    connect(ActionNotifyNewVer, &QAction::toggled, CheckBoxNotifyNewVer, &QCheckBox::setChecked);
    connect(ActionNotifyNewVer, &QAction::toggled, this, &TFormSettings::ActionNotifyNewVerExecute);
    return TabSheetUpdates;
}

QWidget* TFormSettings::CreateBackupTab() {
    auto* form = new QFormLayout(TabSheetBackup);
    auto* folder = new QHBoxLayout;
    // The placeholder shows what an empty field means, since the folder is saved trimmed and may
    // be left empty.
    EditBackupFolder->setPlaceholderText(QStringLiteral("папка backups рядом с базой"));
    EditBackupFolder->setMinimumWidth(260);
    folder->addWidget(EditBackupFolder, 1);
    folder->addWidget(ButtonBackupFolder);
    form->addRow(QStringLiteral("Папка копий"), folder);
    // At least one daily copy is always kept, while the weekly and monthly counts may be 0.
    SpinBackupDaily->setRange(1, 366);
    SpinBackupWeekly->setRange(0, 260);
    SpinBackupMonthly->setRange(0, 240);
    form->addRow(QStringLiteral("Хранить ежедневных копий"), SpinBackupDaily);
    form->addRow(QStringLiteral("Хранить еженедельных копий"), SpinBackupWeekly);
    form->addRow(QStringLiteral("Хранить ежемесячных копий"), SpinBackupMonthly);
    auto* note = new QLabel(QStringLiteral("Копия базы делается раз в день, когда база открывается, и при выходе, "
                                           "если база изменилась. Старые копии удаляются после того, как новая "
                                           "проверена. Вернуть базу к копии можно в меню «Файл\u00a0›\u00a0База данных»."));
    note->setWordWrap(true);
    form->addRow(note);
    // The default chooser opens the system folder dialog over this form. ButtonBackupFolderClick
    // reaches it only through this member, so swapping the member changes how the folder is asked
    // for.
    ChooseFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Папка резервных копий"), start);
    };
    connect(ButtonBackupFolder, &QPushButton::clicked, this, &TFormSettings::ButtonBackupFolderClick);
    return TabSheetBackup;
}

void TFormSettings::ButtonBackupFolderClick() {
    // Opens the chooser at the trimmed folder text. A cancelled dialog returns an empty string and
    // leaves the field unchanged. A chosen path is shown with the platform's separators, so on
    // Linux /home/u/copies stays as it is.
    const QString chosen = ChooseFolder(EditBackupFolder->text().trimmed());
    if (!chosen.isEmpty()) EditBackupFolder->setText(QDir::toNativeSeparators(chosen));
}

void TFormSettings::ActionNotifyNewVerExecute(bool checked) {
    CheckBoxNotifyNewVerBetta->setEnabled(checked);
    // Clearing the beta box on uncheck means a disabled box is never saved as checked. Checking
    // the main box again does not bring the beta choice back.
    if (!checked) CheckBoxNotifyNewVerBetta->setChecked(false);
}

void TFormSettings::ConnectChanges() {
    // Every editing control reports to Changed(), and programmatic updates such as loading emit
    // these signals too. The action is left out because its box is already connected.
    const auto changed = [this] { Changed(); };
    for (QTimeEdit* picker :
         {DateTimePickerTimeStart, DateTimePickerTimeEnd, DateTimePickerMinJobDurationForShowInWorkDay, dtpScroll})
        connect(picker, &QTimeEdit::timeChanged, this, changed);
    for (QComboBox* combo : {ComboBoxCustomer, ComboBoxPlace})
        connect(combo, &QComboBox::currentIndexChanged, this, changed);
    connect(EditBackupFolder, &QLineEdit::textChanged, this, changed);
    for (QSpinBox* spin : {sescale, SpinEditDaysBefor, SpinBackupDaily, SpinBackupWeekly, SpinBackupMonthly})
        connect(spin, &QSpinBox::valueChanged, this, changed);
    for (QCheckBox* box :
         {CheckBoxEventOnlyOnce, CheckBoxEventYestoday, CheckBoxNotifyNewVer, CheckBoxNotifyNewVerBetta, CheckBoxAutostart})
        connect(box, &QCheckBox::toggled, this, changed);
    // idToggled fires both for the button turned off and for the one turned on, so a single choice
    // reports twice.
    connect(RadioGroupMainView, &QButtonGroup::idToggled, this, changed);
}

void TFormSettings::SetSettings(TZAROSettings* settings) {
    // The object is not owned by the form. Reloading right away refills the customer and place
    // lists when a base is open.
    FSettings = settings;
    LoadFromObject();
}
