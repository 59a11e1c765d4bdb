#include "app/widgets/WindowMain.h"

#include <QApplication>
#include <QScreen>
#include <QTextStream>
#include <QThread>

#include "app/cli/CommandLine.h"
#include "ui/widgets/ChangeEvent.h"
#include "ui/widgets/DialogPrompt.h"
#include "app/widgets/EditorSetup.h"
#include "app/widgets/FormAboutZARO.h"
#include "app/widgets/FirstWindowMark.h"
#include "app/widgets/FormMain.h"
#include "app/widgets/MainViews.h"
#include "app/widgets/ZaroApplication.h"
#include "model/DmMain.h"
#include "storage/Clock.h"

int RunWindow(int argc, char* argv[], const QStringList& arguments) {
    TZaroApplication app(argc, argv);
    TFirstWindowMark::InstallIfAsked();
    // Hiding the main window to the tray must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    // The interface is Russian whatever the desktop's language: dates and numbers here, Qt's own
    // texts in the application object.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    TCliArguments options;
    QTextStream err(stderr);
    if (!options.Parse(arguments) || !TCommandLine::ApplyHome(options)) {
        err << TCommandLine::Usage();
        return 2;
    }
    const bool pause = !options.Flag(QStringLiteral("no-splash"));
    if (options.Has(QStringLiteral("clock"))) {
        const QDateTime start = QDateTime::fromString(options.Value(QStringLiteral("clock")), QStringLiteral("dd.MM.yyyy hh:mm"));
        if (!start.isValid()) {
            err << QStringLiteral("Неверное время в --clock: нужно ДД.ММ.ГГГГ ЧЧ:ММ\n");
            return 2;
        }
        TClock::StartAt(DateTimeToDays(start));
    }

    auto* splash = new TFormAboutZARO(QString());
    splash->SetProgressMode(100);
    splash->adjustSize();
    splash->move(splash->screen()->availableGeometry().center() - splash->rect().center());
    splash->show();
    splash->SetProgress(0, QString());

    TDialogPrompt prompt;
    TChangeEvent::Install();
    TdmMain data;
    data.SetPrompt(&prompt);
    if (options.Has(QStringLiteral("base"))) data.Settings().SetDatabase(TCommandLine::BaseOption(options));

    splash->SetProgress(20, QStringLiteral("инициализация"));
    if (pause) QThread::msleep(1000);
    splash->SetProgress(50, QStringLiteral("Обновление приоритетов"));
    delete splash;

    InstallEditors(data, prompt);
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    return app.exec();
}
