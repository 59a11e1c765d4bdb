#include "app/widgets/WindowMain.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTextStream>
#include <QThread>

#include <memory>

#include "app/SingleInstance.h"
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
#include "storage/DefaultIni.h"
#include "storage/ProgramFolder.h"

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
    if (!options.Parse(arguments) || !TCommandLine::ApplyHome(options) || options.Words().size() > 1) {
        QString problem = options.Error;
        if (problem.isEmpty())
            problem = options.Words().size() > 1 ? QStringLiteral("лишние слова ") + options.Words().mid(1).join(QLatin1Char(' '))
                                                 : QStringLiteral("пустая папка в --home");
        err << TCommandLine::UsageError(problem);
        return 2;
    }
    // The first start leaves the settings file where the user looks for it.
    WriteDefaultIni();
    // At login the program comes up in the tray, without the splash.
    const bool minimized = options.Flag(QStringLiteral("minimized"));
    const bool pause = !options.Flag(QStringLiteral("no-splash")) && !minimized;
    if (options.Has(QStringLiteral("clock"))) {
        const QDateTime start = QDateTime::fromString(options.Value(QStringLiteral("clock")), QStringLiteral("dd.MM.yyyy hh:mm"));
        if (!start.isValid()) {
            err << QStringLiteral("Неверное время в --clock: нужно ДД.ММ.ГГГГ ЧЧ:ММ\n");
            return 2;
        }
        TClock::StartAt(DateTimeToDays(start));
    }

    // A window already running for this program folder takes the start over.
    TSingleInstance instance(TProgramFolder::Path());
    switch (instance.Start(arguments, QDir::currentPath())) {
    case TSingleInstance::TStart::HandedOver:
        return 0;
    case TSingleInstance::TStart::Failed:
        err << QStringLiteral("Нет связи с уже запущенным окном программы (%1); открывается новое окно.\n").arg(instance.Error());
        err.flush();
        break;
    case TSingleInstance::TStart::First:
        break;
    }

    std::unique_ptr<TFormAboutZARO> splash;
    if (!minimized) {
        splash = std::make_unique<TFormAboutZARO>(QString());
        splash->SetProgressMode(100);
        splash->adjustSize();
        splash->move(splash->screen()->availableGeometry().center() - splash->rect().center());
        splash->show();
        splash->SetProgress(0, QString());
    }

    TDialogPrompt prompt;
    TChangeEvent::Install();
    TdmMain data;
    data.SetPrompt(&prompt);
    const QString base = TCommandLine::WindowBase(options, QDir::currentPath());
    if (!base.isEmpty()) data.Settings().SetDatabase(base);

    if (splash) splash->SetProgress(20, QStringLiteral("инициализация"));
    if (pause) QThread::msleep(1000);
    if (splash) splash->SetProgress(50, QStringLiteral("Обновление приоритетов"));
    splash.reset();

    InstallEditors(data, prompt);
    TFormMain window(data, CreateMainView);
    window.Start(minimized);
    instance.SetHandler([&window](const QStringList& later, const QString& workingFolder) {
        TCliArguments request;
        request.Parse(later);
        // The start at login finds the program already running: it stays as it is.
        if (request.Flag(QStringLiteral("minimized"))) return;
        window.ComeForward(TCommandLine::WindowBase(request, workingFolder));
    });
    return app.exec();
}
