// Scoring a dropped stone from the four-cell windows through it; the same scan finds four in a row.
#include "engine.h"

#include <array>
#include <cstring>

namespace {

constexpr int WINDOW_CELLS = 4;
constexpr int THREAT_PARITY_BONUS = 50;
constexpr int CENTRALITY_WEIGHT = 3;  // per window through the cell

constexpr std::int16_t PERSON_ONE = 2, PERSON_TWO = 4, PERSON_THREE = 50;
constexpr std::int16_t MACHINE_ONE = 2, MACHINE_TWO = 5, MACHINE_THREE = 55;

constexpr int RowOf(int cell) { return (cell - 1) / COLUMNS; }

enum Direction { HORIZONTAL, VERTICAL, DIAGONAL, ANTI_DIAGONAL };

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

namespace {

// Row parity of each cell; entry 0 is no cell.
constexpr auto rowParity = [] {
    std::array<std::uint8_t, CELLS + 1> parities{};
    for (int cell = 1; cell <= CELLS; ++cell)
        parities[cell] = std::uint8_t(RowOf(cell) % 2);
    return parities;
}();

// What one direction's windows add to a stone's value, or -1 when one of them is four in a row.
// The run (first, last) holds the new stone; each window is scored by the sum of its codes.
template <int STEP>
inline int ScanRun(const std::uint8_t *cells, LineSpan run, int colour, int favouredParity,
                   const std::int16_t *windowScore)
{
    const int four = WINDOW_CELLS * colour;
    const int threat = (WINDOW_CELLS - 1) * colour;
    int value = 0;
    int sum = cells[run.first] + cells[run.first + STEP] + cells[run.first + 2 * STEP];
    for (int tail = run.first, head = run.first + 3 * STEP; head <= run.last; tail += STEP, head += STEP) {
        sum += cells[head];
        if (sum == four)
            return -1;
        if (sum == threat) {
            int empty = tail;  // the window's one empty cell
            while (cells[empty] != EMPTY)
                empty += STEP;
            if (rowParity[empty] == favouredParity)
                value += THREAT_PARITY_BONUS;
        }
        value += windowScore[sum];
        sum -= cells[tail];
    }
    return value;
}

// Vertical windows run upwards from row `start` for starts lowestStart..highestStart, by the
// stone's row. A window holds the stone and the stones just below it, and the cells above the
// stone, the column's top, are empty.
constexpr int lowestVerticalStart[ROWS] = {0, 0, 0, 1, 2, 3};  // in rows below the stone
constexpr int highestVerticalStart[ROWS] = {0, 1, 2, 3, 3, 3};

}  // namespace

std::int16_t TEngine::EvaluateMove(int column) const
{
    const int cell = colTop[column] - COLUMNS;
    const int colour = cells[cell];
    const int favouredParity = parity[colour];
    const LineSpan *run = lines[cell];
    int value = CENTRALITY_WEIGHT * cellWindows[cell];

    const int horizontal = run[HORIZONTAL].first == 0
                               ? 0 : ScanRun<cellStep[HORIZONTAL]>(cells, run[HORIZONTAL], colour, favouredParity, windowScore);
    const int diagonal = run[DIAGONAL].first == 0
                             ? 0 : ScanRun<cellStep[DIAGONAL]>(cells, run[DIAGONAL], colour, favouredParity, windowScore);
    const int antiDiagonal =
        run[ANTI_DIAGONAL].first == 0
            ? 0 : ScanRun<cellStep[ANTI_DIAGONAL]>(cells, run[ANTI_DIAGONAL], colour, favouredParity, windowScore);
    if ((horizontal | diagonal | antiDiagonal) < 0)
        return WIN_VALUE;
    value += horizontal + diagonal + antiDiagonal;

    // Vertically, window j starts j rows below the stone and counts only while the j stones
    // below the stone are the mover's own; a longer window holds the other colour and is worth 0.
    const int row = RowOf(cell);
    const int highest = highestVerticalStart[row];
    int own = 0;  // the mover's stones right below the new one
    while (own < highest && cells[cell - (own + 1) * COLUMNS] == colour)
        ++own;
    if (own == WINDOW_CELLS - 1)
        return WIN_VALUE;
    for (int j = lowestVerticalStart[row]; j <= own; ++j)
        value += windowScore[(j + 1) * colour];
    // Three stones with the empty cell just above the new one.
    if (own == WINDOW_CELLS - 2 && lowestVerticalStart[row] <= own && rowParity[cell + COLUMNS] == favouredParity)
        value += THREAT_PARITY_BONUS;
    return std::int16_t(value);
}

std::int16_t TEngine::LeafScore(std::uint8_t side) const
{
    return side == machineColor ? score : std::int16_t(-score);
}
