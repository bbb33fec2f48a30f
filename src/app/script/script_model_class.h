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
    // Takes ownership of `record` (not null).
    explicit JSModel(OrvaneDynamicModel* record);
    virtual ~JSModel();
    JSModel(const JSModel&) = delete;
    JSModel& operator=(const JSModel&) = delete;

    OrvaneDynamicModel& Model() { return *model_; }

    // Number of JSModel objects alive in the process (every one is finalised by the end of a run).
    static int LiveCount();

  private:
    OrvaneDynamicModel* model_;
};

// Allocates the empty, full-capacity record of a new "Model"; null when memory runs out.
using ModelRecordAllocator = OrvaneDynamicModel* (*)();
// Replaces the allocation of the records of later "Model" objects, so that tests can make it fail without
// exhausting the machine's memory; null restores the default. Returns the allocator it replaces.
ModelRecordAllocator SetModelRecordAllocator(ModelRecordAllocator allocator);

}  // namespace orvane
