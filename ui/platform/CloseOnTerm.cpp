// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "CloseOnTerm.h"

#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler may only write to a descriptor: the event loop reads the other end.
int wakeUp[2] = {-1, -1};

void OnTerm(int)
{
    const char byte = 0;
    // Nothing to do if it fails: the pipe is full of wake-ups already.
    [[maybe_unused]] const ssize_t written = write(wakeUp[0], &byte, 1);
}

}  // namespace

TCloseOnTerm::TCloseOnTerm(QWidget *window) : target(window)
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeUp) != 0) {
        return;  // the program stays as it was: SIGTERM ends it
    }
    notifier = new QSocketNotifier(wakeUp[1], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this] {
        char bytes[16];
        while (read(wakeUp[1], bytes, sizeof bytes) > 0) {
        }
        if (!target.isNull()) {
            target->close();
        }
    });
    struct sigaction action = {};
    action.sa_handler = OnTerm;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

TCloseOnTerm::~TCloseOnTerm()
{
    if (notifier == nullptr) {
        return;
    }
    std::signal(SIGTERM, SIG_DFL);
    delete notifier;
    close(wakeUp[0]);
    close(wakeUp[1]);
    wakeUp[0] = wakeUp[1] = -1;
}
