/*
 * Converts a physics trace between its text form and a LevelTrace in memory. Reading goes line by
 * line: the first letter picks which numbers follow, and the resulting op joins the last step in
 * the list, until an "S" line opens a new one. Writing walks the steps in order and mirrors that
 * layout, so the two switches must change together. The object and collider counts are not stored
 * in the text; they are rebuilt from the ids while reading.
 */
#include "LevelTrace.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bench {

LevelTrace loadTrace(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    LevelTrace trace;
    // Changes before the first "S" need a step to land in, and steps.back() below relies on the
    // list never being empty.
    trace.steps.emplace_back();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        TraceOp op;
        fields >> op.kind;
        if (op.kind == 'S') {
            // Two "S" lines in a row leave an empty step, which keeps later steps at their right
            // index.
            trace.steps.emplace_back();
            continue;
        }
        fields >> op.id;
        switch (op.kind) {
        case 'O':
            fields >> op.arg >> op.v[0] >> op.v[1]; // parent, layer, active
            // Highest id plus one, so ids index an array directly: ids 0 and 7 give 8, even with
            // gaps.
            trace.objectCount = std::max(trace.objectCount, op.id + 1);
            break;
        case 'P':
            for (int i = 0; i < 10; ++i)
                fields >> op.v[i];
            break;
        case 'B': {
            int shape = 0, trigger = 0, enabled = 0;
            fields >> op.arg >> shape;
            for (int i = 0; i < 6; ++i)
                fields >> op.v[i];
            fields >> trigger >> enabled;
            // The flags and shape sit behind the six measurements: "B 3 5 1 0.5 0 0 0 0 0 0 1"
            // gives arg 5, v[0] 0.5, v[6] 1, v[7] 0 and v[8] 1.
            op.v[6] = static_cast<float>(shape);
            op.v[7] = static_cast<float>(trigger);
            op.v[8] = static_cast<float>(enabled);
            trace.colliderCount = std::max(trace.colliderCount, op.id + 1);
            break;
        }
        case 'R':
            fields >> op.arg >> op.v[0] >> op.v[1]; // kinematic, mass, gravity
            break;
        case 'J':
            fields >> op.arg; // connected object, then kind, collide, anchor, axis, swing axis, limits
            for (int i = 0; i < 14; ++i)
                fields >> op.v[i];
            break;
        case 'H':
        case 'L':
        case 'A':
        case 'E':
        case 'T':
        case 'K':
            fields >> op.arg;
            break;
        case 'X':
            break;
        default:
            throw std::runtime_error(path + ":" + std::to_string(number) + ": unknown change '" + op.kind +
                                     "'");
        }
        // A failed read sticks to the stream, so one check covers every case above; "O 4 -1"
        // throws here. Surplus numbers are ignored.
        if (!fields) throw std::runtime_error(path + ":" + std::to_string(number) + ": too few numbers");
        trace.steps.back().push_back(op);
    }
    // The final "S" opens a step that nothing fills. Just that one is dropped, so recorded empty
    // steps before it survive.
    if (trace.steps.back().empty()) trace.steps.pop_back();
    return trace;
}

void saveTrace(const LevelTrace& trace, const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) throw std::runtime_error(path + ": cannot be written");
    std::fprintf(out, "# physics trace: see bench/physics/LevelTrace.h\n");
    for (const auto& step : trace.steps) {
        for (const TraceOp& op : step) {
            switch (op.kind) {
            case 'O':
                std::fprintf(out, "O %d %d %d %d\n", op.id, op.arg, static_cast<int>(op.v[0]),
                             static_cast<int>(op.v[1]));
                break;
            case 'P':
                // Nine significant digits are enough for a float to read back as the same value.
                std::fprintf(out, "P %d", op.id);
                for (int i = 0; i < 10; ++i)
                    std::fprintf(out, " %.9g", op.v[i]);
                std::fprintf(out, "\n");
                break;
            case 'B':
                // Shape comes from v[6] but is written before the measurements, the order
                // loadTrace expects.
                std::fprintf(out, "B %d %d %d", op.id, op.arg, static_cast<int>(op.v[6]));
                for (int i = 0; i < 6; ++i)
                    std::fprintf(out, " %.9g", op.v[i]);
                std::fprintf(out, " %d %d\n", static_cast<int>(op.v[7]), static_cast<int>(op.v[8]));
                break;
            case 'R':
                std::fprintf(out, "R %d %d %.9g %d\n", op.id, op.arg, op.v[0], static_cast<int>(op.v[1]));
                break;
            case 'J':
                std::fprintf(out, "J %d %d", op.id, op.arg);
                for (int i = 0; i < 14; ++i)
                    std::fprintf(out, " %.9g", op.v[i]);
                std::fprintf(out, "\n");
                break;
            case 'X':
                std::fprintf(out, "X %d\n", op.id);
                break;
            default:
                std::fprintf(out, "%c %d %d\n", op.kind, op.id, op.arg);
                break;
            }
        }
        // Written even for a step without changes, so the step count survives a reload.
        std::fprintf(out, "S\n");
    }
    std::fclose(out);
}

} // namespace bench
