// Scoring a dropped stone from the four-cell windows through it; the same scan finds four in a row.
#include "engine.h"

#include <cstring>

namespace {

constexpr int WINDOW_CELLS = 4;
constexpr int THREAT_PARITY_BONUS = 50;
constexpr int CENTRALITY_WEIGHT = 3;  // per window through the cell

constexpr std::int16_t PERSON_ONE = 2, PERSON_TWO = 4, PERSON_THREE = 50;
constexpr std::int16_t MACHINE_ONE = 2, MACHINE_TWO = 5, MACHINE_THREE = 55;

constexpr int RowOf(int cell) { return (cell - 1) / COLUMNS; }

}  // namespace

// Window values by role, indexed by the sum of the window's codes; mixed windows are worth 0.
void TEngine::SetWindowScores(std::uint8_t human, std::uint8_t machine)
{
    std::memset(windowScore, 0, sizeof windowScore);
    windowScore[human] = PERSON_ONE;
    windowScore[2 * human] = PERSON_TWO;
    windowScore[3 * human] = PERSON_THREE;
    windowScore[machine] = MACHINE_ONE;
    windowScore[2 * machine] = MACHINE_TWO;
    windowScore[3 * machine] = MACHINE_THREE;
    // Red's threats count on rows 0, 2, 4, yellow's on rows 1, 3, 5.
    parity[human] = human != RED;
    parity[machine] = machine != RED;
}

std::int16_t TEngine::EvaluateMove(int column) const
{
    const int cell = colTop[column] - COLUMNS;
    const int colour = cells[cell];
    const int four = WINDOW_CELLS * colour;
    const int threat = (WINDOW_CELLS - 1) * colour;
    const int favouredParity = parity[colour];
    int value = 0;
    for (int d = 0; d < DIRECTIONS; ++d) {
        const int first = lines[cell][d].first;
        if (first == 0)
            continue;
        const int last = lines[cell][d].last;
        const int step = cellStep[d];
        int sum = 0;
        int tail = first;
        int lastEmpty = 0;  // in a threat window, its one empty cell
        for (int p = first, count = 1; p <= last; p += step, ++count) {
            if (cells[p] == EMPTY)
                lastEmpty = p;
            sum += cells[p];
            if (count < WINDOW_CELLS)
                continue;
            if (sum == four)
                return WIN_VALUE;
            if (sum == threat && RowOf(lastEmpty) % 2 == favouredParity)
                value += THREAT_PARITY_BONUS;
            value += windowScore[sum];
            sum -= cells[tail];
            tail += step;
        }
    }
    return std::int16_t(value + CENTRALITY_WEIGHT * cellWindows[cell]);
}

std::int16_t TEngine::LeafScore(std::uint8_t side) const
{
    return side == machineColor ? score : std::int16_t(-score);
}
