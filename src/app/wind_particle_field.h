#pragma once
// The wind and snow particles: 100 particles on a 10 x 10 grid over the working area, each with a heading and a
// start position, drawn from the program's pseudo-random sequence so that every run gives the same field.

namespace orvane {

struct WindParticleFieldData {
    // Entry row * 10 + column: heading in degrees (0..359), position x, y (model units) and height z.
    double angle[100];
    double x[100];
    double y[100];
    double z[100];
};

extern WindParticleFieldData WindParticleField;

// Fills `field` row by row, column by column, drawing four numbers a, b, d, e per particle from
// RunTimeRandom: angle = a mod 360, x = 0.1 (b mod 15) + 2 row - 0.75, y = 0.1 (d mod 15) + 2 column - 0.75,
// z = 10 - 0.1 (e mod 10).
void FillWindParticleField(WindParticleFieldData& field);

}  // namespace orvane
