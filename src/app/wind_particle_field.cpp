#include "app/wind_particle_field.h"

#include "app/sun_position.h"
#include "platform/runtime_random.h"

namespace orvane {

WindParticleFieldData WindParticleField{};

void FillWindParticleField(WindParticleFieldData& field) {
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            const int a = RunTimeRandom();
            const int b = RunTimeRandom();
            const int d = RunTimeRandom();
            const int e = RunTimeRandom();
            const int i = row * 10 + column;
            field.angle[i] = a % 360;
            field.x[i] = 0.1 * (b % 15) + 2 * row - 0.75;
            field.y[i] = 0.1 * (d % 15) + 2 * column - 0.75;
            field.z[i] = 10 - 0.1 * (e % 10);
        }
    }
}

}  // namespace orvane
