/*
 * Only ZARO_TEST_ENGINE equal to postgresql, in any case, picks the server; unset or any other
 * value means a file.
 */
#include "support/TestEngine.h"

#include <QtGlobal>

bool TestsOnServer() {
    return qEnvironmentVariable("ZARO_TEST_ENGINE").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}
