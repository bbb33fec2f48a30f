#pragma once
// The model exchange around a script run: the current model goes to the script as the EIN file
// "ScriptInputModel.ein" and comes back from "ScriptOutputModel.ein", both in the current folder.

#include <functional>

#include "model/orvane_dynamic_model.h"
#include "platform/console_sink.h"

namespace orvane {

inline constexpr const char* ScriptInputModelFile = "ScriptInputModel.ein";
inline constexpr const char* ScriptOutputModelFile = "ScriptOutputModel.ein";

struct ScriptExchangeResult {
    bool ran = false;          // the script ran to its end
    bool modelLoaded = false;  // `current` was replaced by the script's output model
};

// "Running script...", then: removes an output file left by an earlier run, saves `current` as the input
// file, calls `runScript`, and after a successful run loads the output file into `current` and appends
// "Done."; after a failed run appends "Error running script!".  When the script wrote no output file, or
// the file does not read, `current` stays as it was and a line says so.  `console` is the main window's.
ScriptExchangeResult RunScriptExchange(OrvaneDynamicModel& current, ConsoleSink* console,
                                       const std::function<bool()>& runScript);

}  // namespace orvane
