#pragma once
// The script class "Model": each object owns a structural model record of its own and offers the
// properties "Name", "NumberOfAllNodes", "NumberOfAllLinks" and 36 methods (files, equilibrium, node
// and link values, transforms, plan plot, copying positions from another Model).

#include "model/orvane_dynamic_model.h"

namespace orvane {

// The private data of a "Model" object: owns one OrvaneDynamicModel, created empty with it and
// deleted with it when the engine finalises the object.
class JSModel {
  public:
    JSModel();
    virtual ~JSModel();
    JSModel(const JSModel&) = delete;
    JSModel& operator=(const JSModel&) = delete;

    OrvaneDynamicModel& Model() { return *model_; }

    // Number of JSModel objects alive in the process (every one is finalised by the end of a run).
    static int LiveCount();

  private:
    OrvaneDynamicModel* model_;
};

}  // namespace orvane
