// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

// sRGB's linear part and gamma, and the luminance weights of red, green and blue (WCAG 2).
constexpr double LINEAR_LIMIT = 0.04045;
constexpr double LINEAR_SLOPE = 12.92;
constexpr double GAMMA_OFFSET = 0.055;
constexpr double GAMMA = 2.4;
constexpr double RED_WEIGHT = 0.2126;
constexpr double GREEN_WEIGHT = 0.7152;
constexpr double BLUE_WEIGHT = 0.0722;
// The flare WCAG adds to both luminances.
constexpr double FLARE = 0.05;
// Steps of the blend from `wanted` to white or black: fine enough to stop close to the limit.
constexpr int BLEND_STEPS = 64;

double Linear(double channel)
{
    return channel <= LINEAR_LIMIT ? channel / LINEAR_SLOPE
                                   : std::pow((channel + GAMMA_OFFSET) / (1 + GAMMA_OFFSET), GAMMA);
}

double Luminance(const QColor &colour)
{
    return RED_WEIGHT * Linear(colour.redF()) + GREEN_WEIGHT * Linear(colour.greenF()) +
           BLUE_WEIGHT * Linear(colour.blueF());
}

QColor Blend(const QColor &from, const QColor &to, int step)
{
    const auto mix = [step](int a, int b) { return a + (b - a) * step / BLEND_STEPS; };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

}  // namespace

double ContrastRatio(const QColor &one, const QColor &other)
{
    const double a = Luminance(one) + FLARE;
    const double b = Luminance(other) + FLARE;
    return std::max(a, b) / std::min(a, b);
}

QColor ReadableOn(const QColor &wanted, const QColor &background)
{
    if (ContrastRatio(wanted, background) >= READABLE_CONTRAST) {
        return wanted;
    }
    return BlendedUntil(wanted, background, [&background](const QColor &blended) {
        return ContrastRatio(blended, background) >= CHOSEN_CONTRAST;
    });
}

QColor BlendedUntil(const QColor &wanted, const QColor &background, const std::function<bool(const QColor &)> &enough)
{
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    const QColor &extreme = ContrastRatio(white, background) >= ContrastRatio(black, background) ? white : black;
    for (int step = 1; step < BLEND_STEPS; ++step) {
        const QColor blended = Blend(wanted, extreme, step);
        if (enough(blended)) {
            return blended;
        }
    }
    return extreme;
}
