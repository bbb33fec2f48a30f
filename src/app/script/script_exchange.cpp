#include "app/script/script_exchange.h"

#include <cstdio>

#include "model/model_text_io.h"

namespace orvane {

ScriptExchangeResult RunScriptExchange(OrvaneDynamicModel& current, ConsoleSink* console,
                                       const std::function<bool()>& runScript) {
    ScriptExchangeResult result;
    Report(console, "Running script...");
    // A file from an earlier run must not pass for this run's result.
    if (std::remove(ScriptOutputModelFile) != 0 && FileExists(ScriptOutputModelFile)) {
        Report(console,
               std::string("Scripting: Error! Could not remove the old ") + ScriptOutputModelFile + ".");
        Report(console, "Error running script!");
        return result;
    }
    current.SaveToFile(ScriptInputModelFile, 2, console);  // reports only its errors

    result.ran = runScript();
    if (!result.ran) {
        Report(console, "Error running script!");
        return result;
    }
    if (!FileExists(ScriptOutputModelFile)) {
        Report(console, std::string("Scripting: The script wrote no ") + ScriptOutputModelFile +
                            "; the model is unchanged.");
    } else {
        result.modelLoaded = current.LoadFromEinFile(ScriptOutputModelFile, console);
    }
    Report(console, "Done.");
    return result;
}

}  // namespace orvane
