/*
 * Checks that the GLO variables are one copy for the whole process, reached either through GLO()
 * or by name through dt40::variable, and that they cut or refuse values that do not fit. Values
 * stay set from one test to the next, so each test assigns what it later reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "kelvo/data/ModuleVariables.h"
#include "platform/dt40/DT40.h"
#include "platform/runtime/Date.h"

namespace kelvo::data {
namespace {

TEST(ModuleVariables, areOneCopySharedByEveryThread) {
  std::thread launcher([] {
    dt40::variable("GLO:FECHA_D")->setText("2024-01-31");
    dt40::variable("GLO:FECHA_H")->setText("2024-02-29");
    GLO().NMB_CUAD.assign("C7");
  });
  // Joining before the reads orders them after the writes, so the shared variables are never
  // touched by two threads at once.
  launcher.join();
  EXPECT_EQ(GLO().FECHA_D, rt::dateFromYmd(2024, 1, 31));
  EXPECT_EQ(GLO().FECHA_H, rt::dateFromYmd(2024, 2, 29));
  EXPECT_EQ(dt40::variable("GLO:NMB_CUAD")->text(), "C7");

  std::string seen;
  std::thread window(
      [&] { seen = dt40::variable("GLO:FECHA_D")->text() + ".." + dt40::variable("GLO:FECHA_H")->text(); });
  window.join();
  EXPECT_EQ(seen, "2024-01-31..2024-02-29");
  registerVariables();  // again: still the same variables
  EXPECT_EQ(dt40::variable("GLO:FECHA_D")->text(), "2024-01-31");
}

TEST(ModuleVariables, aSixteenCharacterEquipmentNumberIsCutToTwelve) {
  dt40::MAQ().NRO_MAQUINA.assign("ABCDEFGHIJKLMNOP");
  GLO().NRO_MAQUINA.assign(dt40::MAQ().NRO_MAQUINA.view());
  EXPECT_EQ(GLO().NRO_MAQUINA.str(), "ABCDEFGHIJKL");
  // The same cut must happen by the second route, field to variable by name: 16 characters go in
  // and the first 12 remain.
  ASSERT_TRUE(dt40::variable("GLO:NRO_MAQUINA")->set(dt40::field("MAQ:NRO_MAQUINA")->get()));
  EXPECT_EQ(dt40::variable("GLO:NRO_MAQUINA")->text(), "ABCDEFGHIJKL");
  GLO().FECHA_D = rt::dateFromYmd(2024, 1, 31);
  std::string error;
  EXPECT_FALSE(dt40::variable("GLO:FECHA_D")->setText("2024-13-01", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(dt40::variable("GLO:FECHA_D")->text(), "2024-01-31") << "a refused date keeps the old one";
}

}  // namespace
}  // namespace kelvo::data
