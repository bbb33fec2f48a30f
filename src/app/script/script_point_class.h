#pragma once
// The script class "Point": three coordinates X, Y, Z as properties and Get/Set methods.

namespace orvane {

// The value of a script "Point".
struct OrvanePoint {
    double x = 0.0, y = 0.0, z = 0.0;
    OrvanePoint() = default;
    OrvanePoint(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
};

// The private data of a "Point" object: owns its OrvanePoint; deleted by the object's finaliser.
class JSPoint {
  public:
    JSPoint();
    JSPoint(double x, double y, double z);
    virtual ~JSPoint();
    JSPoint(const JSPoint&) = delete;
    JSPoint& operator=(const JSPoint&) = delete;

    OrvanePoint& Point() { return *point_; }

    // Number of JSPoint objects alive in the process (every one is finalised by the end of a run).
    static int LiveCount();

  private:
    OrvanePoint* point_;
};

}  // namespace orvane
