// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "TeardownLimit.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <QGuiApplication>

namespace {

// On Wayland, starts a detached thread at destruction that ends the process if it outlasts the
// limit.
constexpr auto TEARDOWN_LIMIT = std::chrono::seconds(3);

}  // namespace

TTeardownLimit::~TTeardownLimit()
{
    if (QGuiApplication::platformName() != QLatin1String("wayland")) {
        return;
    }
    // The status is copied, since the thread outlives this object.
    std::thread([status = status] {
        std::this_thread::sleep_for(TEARDOWN_LIMIT);
        std::fflush(nullptr);
        std::_Exit(status);
    }).detach();
}
