/*
 * Runs an old-base import behind a progress window and, when it succeeds, shows the report. Before
 * Run starts, the window's StopRequested is wired to TOldBaseImport::Cancel and the importer's
 * Progress to ShowTable.
 */
#include "setup/widgets/FormImport.h"

#include "model/DmMain.h"
#include "storage/OldBaseImport.h"
#include "storage/Prompt.h"
#include "setup/widgets/FormImportProgress.h"
#include "setup/widgets/FormImportReport.h"

bool ImportOldBase(TdmMain& data, QWidget* parent, const QString& mdbPath, QString& newBasePath) {
    TOldBaseImport import(data.Prompt());
    TFormImportProgress progress(mdbPath, parent);
    QObject::connect(&progress, &TFormImportProgress::StopRequested, &import,
                     &TOldBaseImport::Cancel);
    import.Progress = [&progress](const QString& table, qint64 rows) {
        progress.ShowTable(table, rows);
    };
    // Application-modal, so other windows take no input while Run keeps the event loop turning.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    // The reader's output is taken from the event loop, so the window stays alive meanwhile.
    const TOldBaseImportResult result = import.Run(mdbPath, QString());
    progress.hide();
    if (!result.Ok) {
        // A cancelled import returns false without a message; newBasePath is set only on success.
        if (!result.Cancelled) data.Prompt().Error(result.Error);
        return false;
    }
    TFormImportReport report(result, parent);
    report.exec();
    newBasePath = result.NewBasePath;
    return true;
}
