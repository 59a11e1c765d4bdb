/*
 * Switches the effective user to an unprivileged id only when running as root, and switches back
 * on destruction.
 */
#include "support/AsOtherUser.h"

#include <QTest>
#include <unistd.h>

TAsOtherUser::TAsOtherUser() : FSwitched(::geteuid() == 0 && ::seteuid(65534) == 0) {}

TAsOtherUser::~TAsOtherUser() {
    if (FSwitched) QVERIFY(::seteuid(0) == 0);
}
