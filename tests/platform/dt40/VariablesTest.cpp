/*
 * Exercises named variables, record buffers and file managers of the dt40 layer on live shared
 * state. The tests write by name or straight into a buffer and often read back by the other route,
 * which shows that both reach the same storage. Buffers and managers belong to the thread that
 * asks for them, whereas the error manager given to Init also serves managers of other threads. No
 * test here resets the buffers, so a test first assigns the values it relies on.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/dt40/DT40.h"
#include "platform/runtime/Date.h"
#include "tests/platform/dt40/Rows.h"

namespace kelvo::dt40 {
namespace {

TEST(Variables, scalarVariablesAreReachedByNameAndReadTextInTheirTypesForm) {
  struct Case {
    const char* name;
    const char* typed;
    const char* printed;
  };
  const std::vector<Case> cases = {
    { "GlobalRequest", "4", "4" },
    { "VCRRequest", "-12", "-12" },
    { "GLO:INDICE", "Sucursal", "Sucursal" },
    { "GLO:FECHA", "2024-01-31", "2024-01-31" },
    { "GLO:FECHA", "", "" },
    { "GRD:APLICACION", "KELVO", "KELVO" },  // STRING(12) prints without its padding
    { "GRD:A_ADI", "1", "1" },
    { "QCL:CNS", "3", "3" },
    { "MSI:F_MP", "2023-12-31", "2023-12-31" },
    { "MSI:UO_Q_REF", "12.5", "12.5" },
    { "msi:nro_maquina", "EQ-1", "EQ-1" },  // names compare without regard to case
  };
  for (const auto& c : cases) {
    auto v = variable(c.name);
    ASSERT_TRUE(v) << c.name;
    std::string error;
    EXPECT_TRUE(v->setText(c.typed, &error)) << c.name << ": " << error;
    EXPECT_EQ(v->text(), c.printed) << c.name;
    EXPECT_EQ(variable(c.name)->text(), c.printed) << "a second lookup sees the same variable";
  }
  EXPECT_EQ(GlobalRequest(), 4);
  // The second GLO:FECHA case cleared the date stored by the first: an empty text counts as date
  // 0, not as an error.
  EXPECT_EQ(GLO().FECHA, 0);
  EXPECT_EQ(MSI().F_MP, rt::dateFromYmd(2023, 12, 31));
  // The buffer holds the full 12 characters, KELVO plus seven blanks, while text() returned it
  // trimmed.
  EXPECT_EQ(GRD().APLICACION.str(), "KELVO       ");
  EXPECT_EQ(MSI().NRO_MAQUINA.str(), "EQ-1");
  EXPECT_EQ(std::get<std::int64_t>(variable("GlobalRequest")->get()), 4);
}

TEST(Variables, badTextIsRefusedWithASpanishMessageAndChangesNothing) {
  GLO().FECHA = rt::dateFromYmd(2024, 5, 1);
  GRD().A_MOD = 1;
  MSI().UO_AP = 7;
  struct Case {
    const char* name;
    const char* typed;
  };
  for (const auto& c : std::vector<Case>{ { "GLO:FECHA", "2024-02-30" },
                                          { "GLO:FECHA", "31/01/2024" },
                                          { "GRD:A_MOD", "300" },
                                          { "GRD:A_MOD", "-1" },
                                          { "GRD:A_MOD", "1.5" },
                                          { "MSI:UO_AP", "doce" } }) {
    std::string error;
    EXPECT_FALSE(variable(c.name)->setText(c.typed, &error)) << c.name << " " << c.typed;
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
  }
  EXPECT_EQ(GLO().FECHA, rt::dateFromYmd(2024, 5, 1));
  EXPECT_EQ(GRD().A_MOD, 1);
  EXPECT_EQ(MSI().UO_AP, 7);
  // set() takes a typed value instead of text and must refuse bad ones as well: a negative date,
  // or a fraction for a field that takes whole numbers.
  EXPECT_FALSE(variable("GLO:FECHA")->set(std::int64_t{ -5 })) << "not a day number";
  EXPECT_FALSE(variable("GRD:A_MOD")->set(2.5));
  EXPECT_FALSE(variable("GLO:NOEXISTE"));
  EXPECT_FALSE(variable("MSI:NOEXISTE"));
  EXPECT_FALSE(variable("XYZ:F_MP"));
}

TEST(Variables, textLongerThanItsFieldIsCutToTheFieldsSize) {
  // A 16-character equipment number of MAQ lands in the 12-character number of MSI.
  MAQ().NRO_MAQUINA.assign("ABCDEFGHIJKLMNOP");
  EXPECT_EQ(MAQ().NRO_MAQUINA.str(), "ABCDEFGHIJKLMNOP");
  MSI().NRO_MAQUINA.assign(MAQ().NRO_MAQUINA.view());
  EXPECT_EQ(MSI().NRO_MAQUINA.str(), "ABCDEFGHIJKL");
  ASSERT_TRUE(field("CUA:NRO_MAQUINA")->set(field("MAQ:NRO_MAQUINA")->get()));
  EXPECT_EQ(CUA().NRO_MAQUINA.str(), "ABCDEFGHIJKL");
  // Characters, not bytes.
  ASSERT_TRUE(variable("GLO:INDICE")->setText("ÁÉÍÓÚáéíóúñÑÁÉÍÓÚáéíóúñÑ"));
  // The input has 24 characters and 20 remain, which take 40 bytes in UTF-8; a cut at 20 bytes
  // would leave only 10.
  EXPECT_EQ(GLO().INDICE.str(), "ÁÉÍÓÚáéíóúñÑÁÉÍÓÚáéí");
  const std::string longCondition(10100, 'x');
  // Cutting is not a failure: setText returns true although 61 of the 10100 characters are
  // dropped.
  ASSERT_TRUE(variable("GLO:FILTRADO")->setText(longCondition));
  EXPECT_EQ(GLO().FILTRADO.str().size(), 10039u);
}

TEST(Variables, eachThreadHasItsOwnBuffersVariablesAndManagers) {
  MSI().NRO_MAQUINA.assign("MAIN");
  GlobalRequest() = 4;
  // Emptied first, so the size of 1 checked at the end does not depend on entries left by earlier
  // work on this thread.
  GLO().QCL.free();
  GLO().QCL.add(QCLEntry{});
  classlib::FileManager* mainAccess = &AccessMSI();

  std::string otherSaw;
  // Starts at a value the new thread must overwrite: neither -1 here nor 99 below can pass for the
  // expected zeros.
  int otherRequest = -1;
  std::size_t otherQueue = 99;
  classlib::FileManager* otherAccess = nullptr;
  std::thread other([&] {
    otherSaw = MSI().NRO_MAQUINA.str();
    otherRequest = GlobalRequest();
    otherQueue = GLO().QCL.size();
    otherAccess = &AccessMSI();
    MSI().NRO_MAQUINA.assign("OTHER");
    variable("GlobalRequest")->setText("6");
  });
  // The lambda writes these locals by reference, so they may be read only after the join.
  other.join();
  EXPECT_EQ(otherSaw, "");
  EXPECT_EQ(otherRequest, 0);
  EXPECT_EQ(otherQueue, 0u);
  EXPECT_NE(otherAccess, mainAccess);
  EXPECT_EQ(MSI().NRO_MAQUINA.str(), "MAIN");
  EXPECT_EQ(GlobalRequest(), 4);
  EXPECT_EQ(GLO().QCL.size(), 1u);
}

TEST(Variables, registeredVariablesAreFoundBeforeRecordFields) {
  // Static because the registration is not undone when the test ends; the accessor of a plain
  // local would be left pointing at a dead object.
  static rt::Long shadow = 0;
  registerVariable(
      "TST:VALOR", rt::FieldType::Long, 4, [] { return static_cast<void*>(&shadow); }, variableAccessor<rt::Long>());
  ASSERT_TRUE(variable("TST:VALOR"));
  EXPECT_TRUE(variable("tst:valor")->setText("41"));
  EXPECT_EQ(shadow, 41);
  auto names = variableNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "TST:VALOR"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "GLO:FILTRADO"), names.end());
}

TEST(Lifecycle, initAndKillAreIdempotentAndSafeInAnyOrder) {
  testing::RecordingErrors first, second;
  Kill();  // without Init
  Kill();
  EXPECT_FALSE(Initialised());
  EXPECT_EQ(AccessMSI().Errors(), nullptr);

  Init(&first);
  Init(&second);  // ignored while initialised
  EXPECT_TRUE(Initialised());
  EXPECT_EQ(AccessMSI().Errors(), &first);
  EXPECT_EQ(AccessA_MAQ().Errors(), &first);
  classlib::ErrorClass* otherThread = nullptr;
  std::thread([&] { otherThread = AccessTCU().Errors(); }).join();
  EXPECT_EQ(otherThread, &first) << "managers of other threads report to it too";

  // One Kill is enough after two Init calls: they are not counted, and the ignored one needs no
  // Kill of its own.
  Kill();
  EXPECT_FALSE(Initialised());
  EXPECT_EQ(AccessMSI().Errors(), nullptr);
  Init(&second);
  EXPECT_EQ(AccessMSI().Errors(), &second);
  Init(nullptr);
  Kill();
  Init(nullptr);  // no error manager: the managers keep none
  EXPECT_EQ(AccessMSI().Errors(), nullptr);
  Kill();
}

}  // namespace
}  // namespace kelvo::dt40
