// Scoring a dropped stone from the four-cell windows through it; the same scan finds four in a row.
#include "engine.h"
#include "lines.h"

#include <array>
#include <cstring>

namespace {

constexpr int WINDOW_CELLS = 4;
constexpr int THREAT_PARITY_BONUS = 50;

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

// The search evaluates its drops from line codes and a table of drop values made from the current
// window scores and parities. Games use two sets of them (the person red or yellow); the tables of
// both stay built, and any other set replaces the one used least recently.
namespace {

struct DropValueTable {
    bool built;
    std::int16_t windowScore[WINDOW_SUMS];
    std::int16_t parity[COLOUR_CODES];
    std::int16_t values[lines::DROP_VALUE_ENTRIES];
};
constexpr int CACHED_TABLES = 2;
static_assert(CACHED_TABLES == 2, "one table in use, one other");
DropValueTable dropValueTables[CACHED_TABLES];
int leastRecentlyUsed;

constexpr int colourOfDigit[3] = {EMPTY, RED, YELLOW};

// What the windows along one line through `place` are worth to the stone there, in the line whose
// digits are `code`; the same rules as EvaluateMove, with WIN_VALUE for a four.
int LineValue(const lines::LineShape &shape, int place, int code, const std::int16_t *windowScore,
              const std::int16_t *parity)
{
    int colours[lines::shapes[0].length];
    for (int k = 0; k < shape.length; ++k, code /= 3)
        colours[k] = colourOfDigit[code % 3];
    const int colour = colours[place];
    if (colour == EMPTY)
        return 0;  // never looked up: the new stone is at its place
    int value = 0;
    const int firstStart = place >= WINDOW_CELLS - 1 ? place - (WINDOW_CELLS - 1) : 0;
    const int lastStart = place < shape.length - WINDOW_CELLS ? place : shape.length - WINDOW_CELLS;
    for (int start = firstStart; start <= lastStart; ++start) {
        int sum = 0, empty = -1;
        for (int k = start; k < start + WINDOW_CELLS; ++k) {
            sum += colours[k];
            if (colours[k] == EMPTY)
                empty = k;
        }
        if (sum == WINDOW_CELLS * colour)
            return WIN_VALUE;
        if (sum == (WINDOW_CELLS - 1) * colour &&
            (shape.firstRowParity + shape.rowClimb * empty) % 2 == parity[colour])
            value += THREAT_PARITY_BONUS;
        value += windowScore[sum];
    }
    return value;
}

void Build(DropValueTable &table, const std::int16_t *windowScore, const std::int16_t *parity)
{
    std::memcpy(table.windowScore, windowScore, sizeof table.windowScore);
    std::memcpy(table.parity, parity, sizeof table.parity);
    table.values[0] = 0;
    for (int s = 0; s < lines::SHAPES; ++s) {
        const lines::LineShape &shape = lines::shapes[s];
        const int codes = lines::Power3(shape.length);
        for (int place = 0; place < shape.length; ++place)
            for (int code = 0; code < codes; ++code)
                table.values[lines::shapeBase[s] + place * codes + code] =
                    std::int16_t(LineValue(shape, place, code, windowScore, parity));
    }
    table.built = true;
}

const std::int16_t *DropValuesFor(const std::int16_t *windowScore, const std::int16_t *parity)
{
    for (int i = 0; i < CACHED_TABLES; ++i) {
        DropValueTable &table = dropValueTables[i];
        if (table.built && std::memcmp(table.windowScore, windowScore, sizeof table.windowScore) == 0 &&
            std::memcmp(table.parity, parity, sizeof table.parity) == 0) {
            leastRecentlyUsed = 1 - i;
            return table.values;
        }
    }
    DropValueTable &table = dropValueTables[leastRecentlyUsed];
    Build(table, windowScore, parity);
    leastRecentlyUsed = 1 - leastRecentlyUsed;
    return table.values;
}

}  // namespace

void TEngine::PrepareLineCodes()
{
    std::memset(lineCode, 0, sizeof lineCode);
    for (int cell = 1; cell <= CELLS; ++cell) {
        if (cells[cell] == EMPTY)
            continue;
        const int digit = lines::DigitIndex(cells[cell]);
        for (const lines::LinePlace &place : lines::linePlaces[cell])
            lineCode[place.line] = std::uint16_t(lineCode[place.line] + place.codeStep[digit]);
    }
    dropValues = DropValuesFor(windowScore, parity);
}
