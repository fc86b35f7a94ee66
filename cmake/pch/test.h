// Headers every test includes, compiled once.
#pragma once

#include "ui.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
