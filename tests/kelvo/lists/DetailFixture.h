#pragma once
// The small database of the fuel, accident, crew, worker, instruction and material lists'
// tests, as SQL that runs on both engines.

#include <string>
#include <vector>

#include "platform/runtime/Date.h"

namespace kelvo::test {

// Two equipment with fuel, the pick-up on two; consumptions and accidents on both days of
// November 2026, on the day outside each and undated. Crews: AA with a worker who has no
// TTR row, BB, and ZZ with nobody. The pick-up has two periodicities, 1M and 6M, each with
// its own crews, instructions and materials; 1M's hours are 1.5 + 1.5 estimated and 1.5 + 1.0
// real, and its second instruction has no text in TIN. The generator's one consumption costs
// 1.005, whose binary value is a little under it.
inline std::vector<std::string> detailFixture() {
  const std::string eightThirty = std::to_string(rt::timeFromHms(8, 30));
  return {
    "INSERT INTO MAQ (NRO_MAQUINA, DESCRIPCION) VALUES ('CTA-0001', 'Camioneta doble cabina'),"
    " ('CFR-0002', 'Cargador frontal'), ('GEN-0003', 'Generador eléctrico')",
    "INSERT INTO TCO (COMB, DESCRIP) VALUES ('DI', 'Diésel'), ('GA', 'Gasolina')",
    "INSERT INTO EQC (NRO_MAQUINA, COMB) VALUES ('CTA-0001', 'DI'), ('CTA-0001', 'GA'), ('CFR-0002', 'DI'),"
    " ('GEN-0003', 'DI')",
    "INSERT INTO NOC (NRO_MAQUINA, COMB, FECHA, Q_GALONES, VALOR, N_CONSUMO) VALUES"
    " ('CTA-0001', 'DI', '2026-10-31', 10.0, 100.0, 1), ('CTA-0001', 'DI', '2026-11-01', 1.5, 10.25, 2),"
    " ('CTA-0001', 'GA', '2026-11-15', 1.5, 20.5, 3), ('CTA-0001', 'GA', '2026-11-30', 2.5, 30.125, 4),"
    " ('CFR-0002', 'DI', '2026-12-01', 40.0, 400.0, 5), ('CFR-0002', 'DI', NULL, 3.0, 9.99, 6),"
    " ('GEN-0003', 'DI', '2027-01-10', 0.5, 1.005, 7)",
    "INSERT INTO NAC (NRO_MAQUINA, N_ACCIDENTE, FECHA, HORA, TURNO, OPERADOR, DESCRIPCION) VALUES"
    " ('CFR-0002', 1, '2026-10-31', 0, 'NOC', 'Ana Díaz', 'Volcamiento'),"
    " ('CTA-0001', 2, '2026-11-01', " +
        eightThirty +
        ", 'MAÑ', 'Luis Rojas', 'Choque en patio'),"
        " ('CFR-0002', 3, '2026-11-30', 0, 'TAR', 'Ana Díaz', 'Rotura de manguera'),"
        " ('CTA-0001', 4, '2026-12-01', 0, 'TAR', 'Luis Rojas', 'Pinchazo'),"
        " ('GEN-0003', 5, NULL, 0, '', '', 'Sin fecha')",
    "INSERT INTO TCU (NMB_CUAD, DESCRIP, SUPERVISOR, NRO_H) VALUES ('AA', 'Mecánicos', 'J. Pérez', 3),"
    " ('BB', 'Eléctricos', 'M. Soto', 1), ('ZZ', 'Sin gente', '', 2)",
    "INSERT INTO TTR (EMPLEADO, APPELLIDO, NOMBRE) VALUES ('E001', 'Pérez', 'Juan'), ('E002', 'Soto', 'María'),"
    " ('E003', 'Rojas', 'Luis')",
    "INSERT INTO TCT (NMB_CUAD, EMPLEADO) VALUES ('AA', 'E001'), ('AA', 'E002'), ('AA', 'E009'), ('BB', 'E003')",
    "INSERT INTO MSI (NRO_MAQUINA, PERIOD, DESCRIPCION) VALUES ('CTA-0001', '1M', 'Mensual'),"
    " ('CTA-0001', '6M', 'Semestral'), ('CFR-0002', '1M', 'Mensual')",
    "INSERT INTO CUA (NRO_MAQUINA, PERIOD, NMB_CUAD, HORAS_EST, HORAS_REAL) VALUES"
    " ('CTA-0001', '1M', 'AA', 1.5, 1.5), ('CTA-0001', '1M', 'BB', 1.5, 1.0), ('CTA-0001', '6M', 'ZZ', 8.0, 7.25),"
    " ('CFR-0002', '1M', 'AA', 2.0, 2.0)",
    "INSERT INTO TIN (NRO_INST, INSTRUCCION) VALUES (10, 'Cambiar aceite'), (11, 'Revisar frenos')",
    "INSERT INTO INS (NRO_MAQUINA, PERIOD, SEC, NRO_INST, F_CUMPL) VALUES ('CTA-0001', '1M', 1, 10, '2026-11-02'),"
    " ('CTA-0001', '1M', 2, 99, NULL), ('CTA-0001', '6M', 1, 11, NULL)",
    "INSERT INTO TMA (MATERIAL, DESCRIPCION) VALUES ('ACE-15W40', 'Aceite 15W40'), ('FIL-AIRE', 'Filtro de aire')",
    "INSERT INTO MAT (NRO_MAQUINA, PERIOD, MATERIAL, Q_EST, Q_REAL) VALUES ('CTA-0001', '1M', 'ACE-15W40', 4.5, 4.0),"
    " ('CTA-0001', '6M', 'FIL-AIRE', 1.0, 1.0)",
  };
}

}  // namespace kelvo::test
