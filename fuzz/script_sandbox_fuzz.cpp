// Whole scripts under the sandbox: any bytes as a script file, run by the script machine with its libraries,
// its memory cap (here 64 MB) and a stop after about 100 ms, as a runner would. Every run must end, with the
// header line first and, on failure, "错误信息：" right after it; and the next script must find the sandbox
// as it was, whatever the last one did to its own globals (a failed script leaves a fresh state).
//
// A few scripts cannot be stopped inside the process (an endless loop in the message handler of xpcall, or a
// long C call such as a pathological pattern): the program ends those with their runner process, and
// libFuzzer reports them here as slow inputs, not as faults.
#include <fstream>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "platform/encoding.h"
#include "scripting/lua_machine.h"
#include "scripting/script_host.h"

namespace qorvel::fuzz {

namespace {

constexpr size_t kMemoryLimit = size_t{64} << 20;

// No input boxes; asks to stop at the fifth poll (about 100 ms into a run).
class StoppingHost final : public ScriptHost {
public:
    bool Input(const std::string&, const std::string&, std::string&) override { return false; }
    void Poll() override { ++polls; }
    bool StopRequested() const override { return polls >= 5; }
    int polls = 0;
};

StoppingHost& Host() {
    static StoppingHost host;
    return host;
}

MLuaMachine& Machine() {
    static const std::unique_ptr<MLuaMachine> machine = [] {
        auto m = std::make_unique<MLuaMachine>(&Host());
        m->SetMemoryLimit(kMemoryLimit);
        m->Data().results.Pillars = {7, 15, 1, 3};
        m->Data().results.PillarYear = 1990;
        return m;
    }();
    return *machine;
}

}  // namespace

}  // namespace qorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qorvel;
    using namespace qorvel::fuzz;
    const std::string path = ScratchFolder() + "fuzz.lua";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    MLuaMachine& machine = Machine();
    Host().polls = 0;
    const bool ok = machine.RunScriptFile(path);
    const std::string output = machine.GetOutput();
    const std::string header = ScriptHeaderLine(path);
    Check(output.compare(0, header.size(), header) == 0, "the output does not start with the header line");
    if (!ok) {
        const std::string mark = Utf8ToGbk("错误信息：");
        Check(output.compare(header.size(), mark.size(), mark) == 0, "a failed run without the error text");
        machine.ResetState();
    }
    // The sandbox of a fresh state: checked every so often, as it costs a state.
    static int runs = 0;
    if (++runs % 64 == 1) {
        MLuaMachine fresh;
        const std::string probe = ScratchFolder() + "probe.lua";
        std::ofstream(probe, std::ios::binary)
            << "assert(io == nil and package == nil and require == nil and debug == nil and dofile == nil "
               "and loadfile == nil and string.dump == nil and os.exit == nil and os.execute == nil)";
        Check(fresh.RunScriptFile(probe), "the sandbox lets out a library");
    }
    return 0;
}
