// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// tavello-bench: searches positions through a printing view, plays the engine against itself,
// and times a fixed set of searches whose node total is the search's signature.
//
//   tavello-bench pos MOVES (--depth D | --time S)
//   tavello-bench game MOVES (--depth D | --time S) --plies K
//   tavello-bench [bench]
//   tavello-bench --help
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine.h"
#include "exit_status.h"
#include "position.h"
#include "quote.h"

namespace {

// Upper end of --time, enforced by ParseLimits and printed in the usage text.
constexpr int MAX_SECONDS = 3600;
constexpr int DECIMAL_BASE = 10;

// A printf format: the ranges of --depth, --time and --plies.
constexpr char USAGE[] =
    "usage: tavello-bench [bench]\n"
    "       tavello-bench pos MOVES (--depth D | --time S)\n"
    "       tavello-bench game MOVES (--depth D | --time S) --plies K\n"
    "       tavello-bench --help\n"
    "\n"
    "bench   fixed searches of fixed positions; 'total nodes' is the search's signature\n"
    "pos     one think of the position, with its best lines, statistics and move\n"
    "game    the engine plays itself from the position for up to K plies\n"
    "\n"
    "MOVES   the columns played from the empty board, 1 to 7, red first; - for the empty board\n"
    "--depth D  stop after iteration D (1 to %d); reads no clock, so the output repeats\n"
    "--time S   think for S seconds (1 to %d)\n"
    "--plies K  play at most K plies (1 to %d)\n";

// The engine calls back into this view while it thinks. With no window to serve, the repaint and
// event hooks do nothing; the text hooks print, and postedWin carries the outcome back to
// ThinkAndReport.
class PrintingView final : public EngineView {
public:
    int postedWin = 0;  // the win code the last think posted, or 0

    void RepaintBoard() override {}
    void PostNotification(int code) override { postedWin = code; }
    void SetVariationText(const char *text) override { std::printf("variation: %s\n", text); }
    void ProcessPendingEvents() override {}
    void ProcessEventsDuringSearch() override {}
    void SetStatisticsTexts(const char *hashText, const char *nodesText, const char *hitsText,
                            const char *speedText) override
    {
        std::printf("stats: %s | %s | %s | %s\n", hashText, nodesText, hitsText, speedText);
    }
};

// Zero means "not given" in each field. That works because ParseLimits accepts no number below 1.
struct Limits {
    int depth = 0;    // a cap on the iterations, or 0
    int seconds = 0;  // a thinking time, or 0
    int plies = 0;
};

// Ends the process at once, so callers need no return after it. It does not pass through
// FinishOutput.
[[noreturn]] void Fail(const std::string &message)
{
    std::fprintf(stderr, "tavello-bench: %s\n", message.c_str());
    std::exit(exit_status::USAGE);
}

// Returns a number within lowest..highest or does not return. It suits ranges that start at 1 or
// above, since anything written with a minus sign is refused.
int ParseNumber(const std::string &option, const char *text, int lowest, int highest)
{
    // This must come before the string_view below, which would read through the null pointer.
    if (text == nullptr)
        Fail(option + " needs a number");
    const std::string_view written = text;
    // One minus sign is set aside so that "-5" is told it is out of range, while "-", "--5" and
    // "-x" are told they are not whole numbers.
    const std::string_view digits = written.substr(written.starts_with('-') ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        Fail(option + " needs a whole number, not " + QuoteArgument(written));
    const std::string range = " is out of range (" + std::to_string(lowest) + " to " + std::to_string(highest) + ")";
    if (digits.size() != written.size())
        Fail(option + " " + QuoteArgument(written) + range);
    // Digit by digit, stopping above the range, so that no length of digits can overflow.
    int number = 0;
    // With highest at 3600, "99999" goes 9, 99, 999, 9999 and stops there, so number never passes
    // 36009. Leading zeros are harmless: "007" gives 7.
    for (const char digit : digits) {
        number = number * DECIMAL_BASE + (digit - '0');
        if (number > highest)
            Fail(option + " " + QuoteArgument(written) + range);
    }
    if (number < lowest)
        Fail(option + " " + QuoteArgument(written) + range);
    return number;
}

// Reads option and value pairs from argv[first] on, in any order, and exits on the first one
// refused. The rules that span several options are tested after the loop.
Limits ParseLimits(int argc, char **argv, int first, bool wantPlies)
{
    Limits limits;
    for (int i = first; i < argc; i += 2) {
        const std::string option = argv[i];
        // Null when the option is the last word. An unknown name is still reported as unknown,
        // because ParseNumber sees the missing value only later.
        const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
        int *target = nullptr;
        int lowest = 1, highest = 0;
        if (option == "--depth") {
            target = &limits.depth;
            highest = MAX_ITERATION;
        } else if (option == "--time") {
            target = &limits.seconds;
            highest = MAX_SECONDS;
        } else if (option == "--plies" && wantPlies) {
            target = &limits.plies;
            highest = CELLS;
        } else {
            Fail("unknown option " + QuoteArgument(option));
        }
        // A value already read is never 0, so this catches a repeat even when both numbers are
        // equal.
        if (*target != 0)
            Fail(option + " given twice");
        *target = ParseNumber(option, value, lowest, highest);
    }
    // The two sides are equal when both options were given or neither was. With --depth 5 alone it
    // compares true with false and passes.
    if ((limits.depth != 0) == (limits.seconds != 0))
        Fail("give exactly one of --depth D or --time S");
    if (wantPlies && limits.plies == 0)
        Fail("game needs --plies K");
    return limits;
}

void SetUpOrFail(TEngine &engine, const std::string &moves)
{
    const std::string problem = SetUpPosition(engine, moves);
    if (!problem.empty())
        Fail("bad moves " + QuoteArgument(moves) + ": " + problem);
}

// One think for the colour to move, with its report; true when its stone won.
bool ThinkAndReport(TEngine &engine, PrintingView &view)
{
    // Cleared first, so that a code found after the think was posted by this think.
    view.postedWin = 0;
    engine.ThinkAndPlay(ColourToMove(engine));
    // The root's variation starts at pv[1][1]. Its columns count from 0 and MOVES from 1, so
    // column 3 is printed as 4.
    std::printf("move: %d\n", engine.pv[1][1].column + 1);
    std::printf("nodes: %ld\n", long(engine.nodes));
    std::printf("ttStored: %ld ttHits: %ld ttFailed: %ld\n", long(engine.ttStored), long(engine.ttHits),
                long(engine.ttFailed));
    if (view.postedWin == 0)
        return false;
    std::printf("winner: %s\n", view.postedWin == UM_RED_WINS ? "red" : "yellow");
    return true;
}

// Both fields are written, the unused one as 0. A depth cap of 0 leaves the think bounded by time;
// any other cap makes it ignore the clock.
void ApplyLimits(TEngine &engine, const Limits &limits)
{
    engine.depthCap = std::int16_t(limits.depth);
    engine.timeLimit = limits.seconds;
}

int RunPosition(TEngine &engine, PrintingView &view, const Limits &limits)
{
    ApplyLimits(engine, limits);
    ThinkAndReport(engine, view);
    return 0;
}

// Relies on each think playing its move on the board, so the next one starts from the new position
// with the other colour.
int RunGame(TEngine &engine, PrintingView &view, const Limits &limits)
{
    ApplyLimits(engine, limits);
    for (int ply = 0; ply < limits.plies; ++ply) {
        if (ThinkAndReport(engine, view))
            break;
        // Tested after the win, so a last stone that fills the board and also wins is reported as
        // a win, not a draw.
        if (engine.CountStones() == CELLS) {
            std::printf("draw\n");
            break;
        }
    }
    return 0;
}

struct BenchPosition {
    const char *moves;
    int depth;
};

// Moves are written as MOVES is: "44" is a red then a yellow stone in the centre column, with red
// to think. Changing an entry or its depth changes the work behind the signature, so totals
// compare only between identical lists.
constexpr BenchPosition benchPositions[] = {
    {"-", 15},
    {"4", 15},
    {"44", 14},
    {"43", 15},
    {"45", 14},
    {"4453", 14},
    {"444444", 15},
    {"4554454554", 18},
    {"4554454554313336", 20},
    {"4554454554313336451332", 20},
};

// Keeps the engine's variation and statistics lines out of the bench output.
class SilentView final : public EngineView {
public:
    void RepaintBoard() override {}
    void PostNotification(int) override {}
    void SetVariationText(const char *) override {}
    void ProcessPendingEvents() override {}
    void ProcessEventsDuringSearch() override {}
    void SetStatisticsTexts(const char *, const char *, const char *, const char *) override {}
};

int RunBench(TEngine &engine)
{
    SilentView silent;
    // Replaces the printing view set by Run. The engine holds a plain pointer to this local
    // object, so no think may follow once RunBench returns.
    engine.view = &silent;
    std::int64_t totalNodes = 0;
    double totalSeconds = 0;
    for (const BenchPosition &position : benchPositions) {
        SetUpOrFail(engine, position.moves);
        engine.depthCap = std::int16_t(position.depth);
        // Only the think is timed, not the setting up of the position.
        const auto start = std::chrono::steady_clock::now();
        engine.ThinkAndPlay(ColourToMove(engine));
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        totalNodes += engine.nodes;
        totalSeconds += spent.count();
        std::printf("%s depth %d move %d nodes %ld ms %.1f\n", position.moves, position.depth,
                    engine.pv[1][1].column + 1, long(engine.nodes), spent.count() * 1000);
        // Shows each result as it comes, even into a pipe or file. A failed write leaves the
        // stream's error flag set for FinishOutput to find.
        std::fflush(stdout);
    }
    std::printf("total nodes: %ld\n", long(totalNodes));
    // Dividing by 1 when no time was measured avoids a division by zero.
    std::printf("nodes/s: %ld\n", long(double(totalNodes) / (totalSeconds > 0 ? totalSeconds : 1)));
    return 0;
}

// Everything printed is buffered: a write that failed, for instance on a full disk, shows here.
int FinishOutput(int status)
{
    // An earlier write may have failed while this flush succeeds; errno then stays 0 and the
    // generic text is used instead of an unrelated error.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "tavello-bench: cannot write the output: %s\n",
                     errno != 0 ? std::strerror(errno) : "write error");
        return exit_status::FAILED;
    }
    return status;
}

// Checks the command and its options before allocating the table, so a mistyped option is refused
// at once. No command means bench.
int Run(int argc, char **argv)
{
    const std::string command = argc > 1 ? argv[1] : "bench";
    if (command == "--help" || command == "-h") {
        if (argc > 2)
            Fail(command + " takes no arguments");
        // The arguments follow the order of the %d in USAGE: depth, time, plies.
        std::printf(USAGE, MAX_ITERATION, MAX_SECONDS, CELLS);
        return 0;
    }
    const bool wantsPosition = command == "pos" || command == "game";
    if (!wantsPosition && command != "bench")
        Fail("unknown command " + QuoteArgument(command) + " (pos, game or bench; --help for more)");
    if (command == "bench" && argc > 2)
        Fail("bench takes no arguments");
    // MOVES never starts with "--": such a word in its place is an option, MOVES left out.
    if (wantsPosition && (argc < 3 || std::string_view(argv[2]).starts_with("--")))
        Fail(command + " needs MOVES");
    Limits limits;
    if (wantsPosition)
        limits = ParseLimits(argc, argv, 3, command == "game");

    // One engine for the whole run: the 32-bit keys depend on it being the process's first.
    static TEngine engine{};
    PrintingView view;
    engine.view = &view;
    engine.InitLineTables();
    if (!engine.CreateTable()) {
        std::fprintf(stderr, "tavello-bench: cannot allocate the transposition table\n");
        return exit_status::FAILED;
    }
    // A starting value only: ApplyLimits overwrites it for pos and game, and the bench caps every
    // think by depth.
    engine.timeLimit = 2;
    if (command == "bench")
        return RunBench(engine);
    SetUpOrFail(engine, argv[2]);
    return command == "pos" ? RunPosition(engine, view, limits) : RunGame(engine, view, limits);
}

}  // namespace

int main(int argc, char **argv) { return FinishOutput(Run(argc, argv)); }
