/*
 * Runs "undo": stray options or words give 2, a base that won't open or a refused undo gives 1,
 * and success prints what was restored and gives 0.
 */
#include "app/cli/CommandLine.h"
#include "model/DmMain.h"
#include "model/UndoDeletion.h"

int TCommandLine::RunUndo(TdmMain& data) {
    const QStringList unknown = FArgs.Unknown({"home", "base", "yes", "no"});
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    if (!CheckWordCount(1)) return 2;
    if (!OpenBase(data)) return 1;
    const TUndoDeletion::TResult result = TUndoDeletion::Run(data, TProgramKind::CommandLine);
    if (!result.Done) return Fail(result.Error);
    FOut << QStringLiteral("Восстановлено: ") << result.Description << '\n';
    return 0;
}
