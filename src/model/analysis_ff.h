#pragma once
// CAnalysisFF: the work area of one equilibrium (form-finding) run over one OrvaneDynamicModel.

#include "model/orvane_dynamic_model.h"
#include "platform/console_sink.h"

namespace orvane {

class CAnalysisFF {
public:
    CAnalysisFF();
    ~CAnalysisFF();
    CAnalysisFF(const CAnalysisFF&) = delete;
    CAnalysisFF& operator=(const CAnalysisFF&) = delete;

    // Moves the model's free nodes into equilibrium with its nodal loads.  Returns the outer iteration
    // at which the run stopped (MaxOuterIterations + 1 at the limit), or -1 after an error.
    int Equilibrium(OrvaneDynamicModel& model, ConsoleSink* console);
    // Residual pass: loads minus link forces into the model's residual arrays; false after an error.
    bool ComputeResiduals(OrvaneDynamicModel& model, ConsoleSink* console);
};

}  // namespace orvane
