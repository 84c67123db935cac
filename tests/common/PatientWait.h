#pragma once

#include <QTest>

// Tests of the web engine wait for a process that can take longer than Qt's default five seconds to start
// on a loaded machine; their waits get a longer limit. A check that holds at once still returns at once.
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, 30000)
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 30000)
