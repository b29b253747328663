#include "platform/stdin_lines.h"

#include "platform/stdin_device.h"

namespace korvi {

namespace {

struct InputBuffer {
    std::string bytes;  // read from descriptor 0, not yet handed out
    bool ended = false; // the descriptor reported the end of input or an error
};

InputBuffer& input() {
    static InputBuffer buffer;
    return buffer;
}

// One read of whatever is available; false once the input has ended.
bool fill(InputBuffer& in) {
    if (in.ended) return false;
    if (stdin_device_read(in.bytes)) return true;
    in.ended = true;
    return false;
}

}  // namespace

bool stdin_read_line(std::string& line) {
    InputBuffer& in = input();
    std::string::size_type searched = 0;
    for (;;) {
        const std::string::size_type end = in.bytes.find('\n', searched);
        if (end != std::string::npos) {
            line.assign(in.bytes, 0, end);
            in.bytes.erase(0, end + 1);
            return true;
        }
        searched = in.bytes.size();
        if (!fill(in)) {
            if (in.bytes.empty()) return false;
            line.swap(in.bytes);
            in.bytes.clear();
            return true;
        }
    }
}

bool stdin_input_pending() {
    const InputBuffer& in = input();
    // Bytes read ahead are invisible to the device test: look at them first.
    if (!in.bytes.empty() || in.ended) return true;
    return stdin_device_pending();
}

}  // namespace korvi
