#include <gtest/gtest.h>

#include "kelvo/data/ModuleVariables.h"
#include "platform/dt40/Variables.h"

// A binary of its own: nothing else in the process touches the variables first.
namespace kelvo::data {
namespace {

TEST(ModuleVariables, startEmptyAndAreFoundByNameWithoutAnyCall) {
  EXPECT_EQ(GLO().FECHA_D, 0);
  EXPECT_EQ(GLO().FECHA_H, 0);
  EXPECT_TRUE(GLO().NRO_MAQUINA.empty());
  EXPECT_TRUE(GLO().NMB_CUAD.empty());
  for (const char* name : { "GLO:NRO_MAQUINA", "GLO:FECHA_D", "GLO:FECHA_H", "GLO:NMB_CUAD" })
    EXPECT_TRUE(dt40::variable(name)) << name;
  EXPECT_EQ(dt40::variable("GLO:FECHA_D")->text(), "") << "no date prints empty";
}

}  // namespace
}  // namespace kelvo::data
