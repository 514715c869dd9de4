// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// Linked into a test build of the program: the engine's allocation of its table (the aligned
// nothrow form) is refused, so that the program's answer to a failed table shows from the outside.
#include <new>

#include "engine.h"

void *operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    if (size >= TABLE_SLOTS * sizeof(TTEntry))
        return nullptr;
    try {
        return ::operator new[](size, alignment);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}
