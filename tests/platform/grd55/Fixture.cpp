/*
 * Builds the security data on a scratch database before a test and takes down the service's hooks
 * after it. Tests change rows through writer_, while the service reads through reader_, handed out
 * by the connection provider. The reader is opened only after the seed transaction has committed,
 * so it finds complete data.
 */
#include "tests/platform/grd55/Fixture.h"

#include "platform/dt40/Database.h"

namespace kelvo::grd55::test {

void SecurityFixture::SetUp() {
  EngineTest::SetUp();
  // A skip in the base SetUp returns from that function only; without this check the code would go
  // on to use the scratch database.
  if (IsSkipped()) return;
  password_ = kelvo::test::randomPassword();
  writer_ = scratch().openWritable();
  createSecuritySchema(*writer_);

  SecurityWriter w(*writer_);
  Transaction tx(*writer_);
  w.putApplication("APP1", "Aplicación de prueba", "9.9 prueba");
  w.putGroup("G1", "Grupo uno");
  w.putGroup("G2", "Grupo dos");
  w.putUser("ana", "Ana", password_, "G1", "07");
  w.putUser("beto", "Beto", password_, "G2", "08");
  w.putUser("inactivo", "Inactivo", password_, "G1", "07", false);
  w.putProcedure("APP1", "Kevlo:SlcARE", "Areas ó Secciones", true);
  w.putProcedure("APP1", "Kevlo:SlcDPT", "Departamentos", false);
  w.putProcedure("APP1", "Kevlo:SlcTCU", "Cuadrillas", true);
  w.putProcedure("APP1", "GRD045", "Definición de Seguridad");
  w.putRight("APP1", "Kevlo:SlcARE", Subject::Group, "G1", true, { 1, 0, 1, 0 });
  w.putRight("APP1", "Kevlo:SlcARE", Subject::Group, "G2", false);
  w.putRight("APP1", "Kevlo:SlcARE", Subject::User, "beto", true, { 0, 1, 0, 0 });
  w.putRight("APP1", "Kevlo:SlcDPT", Subject::Group, "G1", true, { 0, 0, 0, 1 });
  w.putRight("APP1", "Kevlo:SlcDPT", Subject::Group, "G2", true, { 0, 0, 0, 0 });
  w.putRight("APP1", "Kevlo:SlcDPT", Subject::User, "ana", false);
  w.putRight("APP1", "GRD045", Subject::Group, "G1", true, { 1, 1, 1, 1 });
  w.putRight("APP1", "GRD045", Subject::Group, "G2", false);
  w.putControlRule("APP1", "G1", "Kevlo:SlcARE", "?Select:2", '1', 'D');
  w.putControlRule("APP1", "G1", "Kevlo:SlcARE", "?Help", '1', ' ');
  w.putControlRule("APP1", "G1", "Kevlo:SlcARE", "?Close", '2', 'd');
  w.putControlRule("APP1", "G2", "Kevlo:SlcARE", "?Select:2", '2', ' ');
  tx.commit();

  reader_ = scratch().openReadOnly();
  setConnectionProvider([this] { return reader_.get(); });
}

void SecurityFixture::TearDown() {
  // The provider's lambda reaches reader_ through this, so it is cleared before the connections
  // are released and the fixture goes away.
  setConnectionProvider({});
  setWriterFactory({});
  setPresenter({});
  dt40::setDatabase({});
  logout();
  dt40::closeThreadTables();
  reader_.reset();
  writer_.reset();
  EngineTest::TearDown();
}

long long SecurityFixture::count(const std::string& sql) {
  auto st = writer_->prepare(sql);
  // -1 stands for a query without a row, so it cannot be mistaken for a count of 0.
  return st->step() ? st->getInt(0) : -1;
}

}  // namespace kelvo::grd55::test
