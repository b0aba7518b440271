/*
 * Holds the data module's declared tables, fields, keys and relations against lists written out by
 * hand, then checks that a field reached by its name and the typed member of a record are the same
 * storage. Names are looked up as a prefix alone or as prefix, colon and name. No test here names
 * a database or opens a table: the declarations are read directly, and the record buffers are
 * memory of the calling thread. Those buffers outlast a test, so the last test empties them before
 * it relies on their being blank.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/dt40/DT40.h"

namespace kelvo::dt40 {
namespace {

using rt::FieldType;

TEST(Declarations, declaresEveryTableTheWindowsRead) {
  const std::vector<std::string> prefixes = { "MAQ", "A_MAQ", "MAQA", "MSI", "TPE", "UOP", "UOM", "CUA",
                                              "TCU", "TCT",   "TTR",  "INS", "TIN", "MAT", "TMA", "HMP",
                                              "HCD", "HIN",   "HMT",  "NAC", "NOC", "EQC", "TCO", "NRP",
                                              "PRO", "ARE",   "DPT",  "TRC", "DTR", "DTS", "DTX", "MTD" };
  for (const auto& p : prefixes) {
    const TableDecl* t = findTable(p);
    // An ASSERT, not an EXPECT: the next lines read through the pointer, so a missing table has to
    // end the test here.
    ASSERT_NE(t, nullptr) << p;
    EXPECT_FALSE(t->fields.empty()) << p;
    EXPECT_FALSE(t->keys.empty()) << p;
  }
  // The 32 prefixes are all different and each was found above, so an equal count means there is
  // no other table. A table added to the declarations has to be added to the list as well.
  EXPECT_EQ(tables().size(), prefixes.size());
  EXPECT_EQ(findTable("XYZ"), nullptr);
}

// An alias has a prefix, a buffer and key names of its own but takes the SQL name of the table it
// stands for. Code that builds SQL must therefore use sqlName and not the prefix: there is no
// table A_MAQ to select from.
TEST(Declarations, aMaqIsASecondBufferOverTheEquipmentTable) {
  const TableDecl* a = findTable("A_MAQ");
  const TableDecl* m = findTable("MAQ");
  ASSERT_TRUE(a && m);
  EXPECT_TRUE(a->isAlias());
  EXPECT_FALSE(m->isAlias());
  EXPECT_EQ(a->sqlName, "MAQ");
  ASSERT_NE(findKey("A_MAQ:MAQLLAVE"), nullptr);
  EXPECT_EQ(findKey("A_MAQ:MAQLLAVE")->components, std::vector<std::string>{ "NRO_MAQUINA" });
  // The size of a CString counts its terminator, so 41 means a description of up to 40 characters.
  EXPECT_EQ(a->findField("DESCRIPCION")->size, 41);
}

// Type and size decide both the buffer member and the column. The same number is wider in one
// table than in the other: MAQ:NRO_MAQUINA has size 17 and holds 16 characters, MSI:NRO_MAQUINA
// has size 13 and holds 12. Making them equal would change which numbers a preventive can refer
// to.
TEST(Declarations, fieldsHaveTheirNumbersTypesAndSizes) {
  struct Case {
    const char* field;
    int number;
    FieldType type;
    int size;
  };
  const std::vector<Case> cases = {
    { "MAQ:NRO_MAQUINA", 1, FieldType::CString, 17 },
    { "MSI:NRO_MAQUINA", 1, FieldType::CString, 13 },
    { "MSI:PERIOD", 2, FieldType::CString, 5 },
    { "MSI:ESTADO", 8, FieldType::CString, 2 },
    { "MSI:F_MP", 10, FieldType::Date, 4 },
    { "MSI:UO_Q_ALERTA", 13, FieldType::Real, 8 },
    { "MSI:COMPANIA", 17, FieldType::CString, 21 },
    { "MSI:SUCURSAL", 18, FieldType::CString, 21 },
    { "MSI:DPTO", 22, FieldType::CString, 21 },
    { "MSI:SUBGRUPO", 27, FieldType::CString, 21 },
    { "TCU:NRO_H", 4, FieldType::Short, 2 },
    { "TTR:APPELLIDO", 2, FieldType::CString, 161 },
    { "TTR:NOMBRE", 7, FieldType::CString, 161 },
    { "INS:NRO_INST", 4, FieldType::Short, 2 },
    { "INS:F_CUMPL", 5, FieldType::Date, 4 },
    { "TIN:INSTRUCCION", 2, FieldType::CString, 1081 },
    { "HMP:CLASE", 10, FieldType::CString, 2 },
    { "HIN:INSTRUCCION", 5, FieldType::CString, 81 },
    { "NAC:HORA", 5, FieldType::Long, 4 },
    { "NAC:DESCRIPCION", 10, FieldType::CString, 513 },
    { "NRP:N_SALIDA", 1, FieldType::Long, 4 },
    { "NRP:ESTADO", 7, FieldType::CString, 2 },
    { "NRP:DESCRIPCION", 14, FieldType::CString, 1081 },
    { "DTR:IND_CIA", 4, FieldType::Byte, 1 },
    { "DTR:CLASIFICA", 2, FieldType::CString, 61 },
    { "DTX:COMPANIA", 3, FieldType::CString, 21 },
    { "MTD:SEC", 2, FieldType::Short, 2 },
    { "PRO:NOMBRE", 2, FieldType::CString, 41 },
  };
  for (const auto& c : cases) {
    FieldLocation at = findField(c.field);
    ASSERT_NE(at.field, nullptr) << c.field;
    EXPECT_EQ(at.field->number, c.number) << c.field;
    EXPECT_EQ(at.field->type, c.type) << c.field;
    EXPECT_EQ(at.field->size, c.size) << c.field;
  }
  // The ten classification fields, in this order, right after the company.
  const std::vector<std::string> classes = { "SUCURSAL", "AREA",  "SECCION", "UBICACION", "DPTO",
                                             "OFICIO",   "NIVEL", "CCOSTO",  "GRUPO",     "SUBGRUPO" };
  const TableDecl* msi = findTable("MSI");
  // A position in the fields vector, counted from 0, while the declared numbers start at 1.
  // COMPANIA has number 17, so SUCURSAL follows as 18, DPTO as the fifth class is 22 and SUBGRUPO
  // as the tenth is 27, the numbers listed above.
  int company = msi->fieldIndex("COMPANIA");
  for (std::size_t i = 0; i < classes.size(); ++i)
    EXPECT_EQ(msi->fields[static_cast<std::size_t>(company) + 1 + i].name, classes[i]);
}

// Only the leading components are fixed here, because a range or an ordered read depends on what a
// key starts with. A key may go on after them: MSILLAVE2 has to start with DPTO, and whatever
// follows merely orders the rows within one department.
TEST(Declarations, keysStartWithTheComponentsTheWindowsRelyOn) {
  struct Case {
    const char* key;
    std::vector<std::string> first;
  };
  const std::vector<Case> cases = {
    { "MAQ:MAQLLAVE", { "NRO_MAQUINA" } },
    { "MAQA:MAQALLAVE", { "NRO_MAQ_P", "NRO_MAQ_H" } },
    { "MSI:MSILLAVE", { "NRO_MAQUINA", "PERIOD" } },
    { "MSI:MSILLAVE2", { "DPTO" } },
    { "MSI:MSILLAVE3", { "NRO_MAQUINA" } },
    { "MSI:MSILLAVE6", { "F_MP" } },
    { "TPE:TPELLAVE", { "PERIOD" } },
    { "UOP:UOPLLAVE", { "UO" } },
    { "UOM:UOMLLAVE", { "NRO_MAQUINA", "UO" } },
    { "CUA:CUALLAVE", { "NRO_MAQUINA", "PERIOD" } },
    { "CUA:CUALLAVE2", { "NMB_CUAD", "NRO_MAQUINA" } },
    { "TCU:TCULLAVE", { "NMB_CUAD" } },
    { "TCT:TCTLLAVE", { "NMB_CUAD", "EMPLEADO" } },
    { "TTR:TTRLLAVE", { "EMPLEADO" } },
    { "INS:INSLLAVE", { "NRO_MAQUINA", "PERIOD" } },
    { "TIN:TINLLAVE", { "NRO_INST" } },
    { "MAT:MATLLAVE", { "NRO_MAQUINA", "PERIOD" } },
    { "MAT:MATLLAVE1", { "MATERIAL" } },
    { "TMA:TMALLAVE", { "MATERIAL" } },
    { "HMP:HMPLLAVE", { "NRO_MAQUINA", "PERIOD" } },
    { "HMP:HMPLLAVE4", { "F_MP" } },
    { "HCD:HCDLLAVE", { "NRO_MAQUINA", "PERIOD" } },
    { "HIN:HINLLAVE", { "NRO_MAQUINA", "PERIOD" } },
    { "HMT:HMTLLAVE", { "NRO_MAQUINA", "PERIOD" } },
    { "NAC:NACLLAVE2", { "FECHA" } },
    { "NOC:NOCLLAVE", { "NRO_MAQUINA", "COMB" } },
    { "NOC:NOCLLAVE2", { "FECHA" } },
    { "EQC:EQCLLAVE", { "NRO_MAQUINA" } },
    { "TCO:TCOLLAVE", { "COMB" } },
    { "NRP:NRPLLAVE", { "N_SALIDA" } },
    { "NRP:NRPLLAVE1", { "NRO_MAQUINA" } },
    { "NRP:NRPLLAVE2", { "PROVEEDOR" } },
    { "ARE:ARELLAVE", { "AREA" } },
    { "DPT:DPTLLAVE", { "DPTO" } },
  };
  for (const auto& c : cases) {
    const KeyDecl* k = findKey(c.key);
    ASSERT_NE(k, nullptr) << c.key;
    // Guards the iterator arithmetic below: with fewer components than expected, begin() plus the
    // expected size would run past the end of the vector.
    ASSERT_GE(k->components.size(), c.first.size()) << c.key;
    EXPECT_EQ(std::vector<std::string>(k->components.begin(), k->components.begin() + c.first.size()), c.first)
        << c.key;
  }
  // Fetched with these set: the key is exactly them, in any order.
  struct Exact {
    const char* key;
    std::set<std::string> components;
  };
  // A fetch needs a value for every component of its key, so one component too many in these two
  // would be left unset by the caller and find nothing. Comparing sets leaves the order free but
  // not the membership.
  for (const auto& e : std::vector<Exact>{ { "DTS:DTSLLAVE", { "CLASIFICA", "CODIGO" } },
                                           { "DTX:DTXLLAVE", { "CLASIFICA", "CODIGO", "COMPANIA" } } }) {
    const KeyDecl* k = findKey(e.key);
    ASSERT_NE(k, nullptr) << e.key;
    EXPECT_EQ(std::set<std::string>(k->components.begin(), k->components.end()), e.components);
  }
}

// A link pairs a field of the parent with the field of the child that must hold the same value.
// The names usually agree, but not in MAQ to MAQA, where NRO_MAQUINA is matched with NRO_MAQ_P, so
// the first of a pair has to stay the parent's.
TEST(Declarations, relationsLinkTheFieldsTheWindowsRangeOn) {
  using Links = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* parent;
    const char* child;
    Links links;
  };
  const Links maqPer = { { "NRO_MAQUINA", "NRO_MAQUINA" }, { "PERIOD", "PERIOD" } };
  // The history tables add the date to number and period, since one preventive can be carried out
  // many times and its details belong to one of those dates.
  const Links hist = { { "NRO_MAQUINA", "NRO_MAQUINA" }, { "PERIOD", "PERIOD" }, { "F_MP", "F_MP" } };
  const std::vector<Case> cases = {
    { "MSI", "INS", maqPer },
    { "MSI", "CUA", maqPer },
    { "MSI", "MAT", maqPer },
    { "HMP", "HIN", hist },
    { "HMP", "HCD", hist },
    { "HMP", "HMT", hist },
    { "TCU", "TCT", { { "NMB_CUAD", "NMB_CUAD" } } },
    { "TCU", "CUA", { { "NMB_CUAD", "NMB_CUAD" } } },
    { "TMA", "MAT", { { "MATERIAL", "MATERIAL" } } },
    { "MAQ", "MSI", { { "NRO_MAQUINA", "NRO_MAQUINA" } } },
    { "TPE", "MSI", { { "PERIOD", "PERIOD" } } },
    { "MAQ", "HMP", { { "NRO_MAQUINA", "NRO_MAQUINA" } } },
    { "TPE", "HMP", { { "PERIOD", "PERIOD" } } },
    { "TIN", "INS", { { "NRO_INST", "NRO_INST" } } },
    { "TCU", "HCD", { { "NMB_CUAD", "NMB_CUAD" } } },
    { "TMA", "HMT", { { "MATERIAL", "MATERIAL" } } },
    { "TTR", "TCT", { { "EMPLEADO", "EMPLEADO" } } },
    { "MAQ", "MAQA", { { "NRO_MAQUINA", "NRO_MAQ_P" } } },
    { "UOP", "UOM", { { "UO", "UO" } } },
    { "TCO", "NOC", { { "COMB", "COMB" } } },
    { "TCO", "EQC", { { "COMB", "COMB" } } },
    { "MAQ", "EQC", { { "NRO_MAQUINA", "NRO_MAQUINA" } } },
    { "DTR", "DTS", { { "CLASIFICA", "CLASIFICA" } } },
    { "DTR", "DTX", { { "CLASIFICA", "CLASIFICA" } } },
    { "DTR", "MTD", { { "INDICE", "INDICE" } } },
  };
  for (const auto& c : cases) {
    const RelationDecl* found = nullptr;
    // The search runs on after a match, so if a pair of tables were declared twice the last
    // declaration would be the one compared.
    for (const auto& r : relations())
      if (r.parent == c.parent && r.child == c.child) found = &r;
    ASSERT_NE(found, nullptr) << c.parent << "->" << c.child;
    // Compares the whole vector: the links must be the same, in the same order, with none added.
    EXPECT_EQ(found->links, c.links) << c.parent << "->" << c.child;
  }
}

// The same relation is seen from both ends: the manager of MSI lists the tables below it as
// children and the tables it refers to as lookups. Sets are used because the order of either list
// does not matter.
TEST(Declarations, relationManagersKnowTheirChildrenAndLookups) {
  std::set<std::string> children, lookups;
  for (const auto* r : RelateMSI().Children()) children.insert(r->other->Decl().prefix);
  for (const auto* r : RelateMSI().Lookups()) lookups.insert(r->other->Decl().prefix);
  EXPECT_EQ(children, (std::set<std::string>{ "INS", "CUA", "MAT" }));
  EXPECT_EQ(lookups, (std::set<std::string>{ "MAQ", "TPE" }));
  // Compares addresses: the relation has to lead to the very manager that RelateTCU() returns on
  // this thread, not to an equal copy.
  EXPECT_EQ(RelateCUA().RelationWith("TCU")->other, &RelateTCU());
}

// The typed members and the declarations describe the same fields: a value written through
// the name lands in the member of that name, and in no other field.
TEST(Declarations, everyFieldByNameIsTheMemberOfThatName) {
  // A reference to the thread's own buffer, not a copy, so that what is set by name below can be
  // seen through the members.
  MSIRecord& msi = MSI();
  msi = MSIRecord{};
  ASSERT_TRUE(field("MSI:DPTO")->set(std::string("D7")));
  ASSERT_TRUE(field("MSI:F_MP")->set(std::int64_t{ 81000 }));
  ASSERT_TRUE(field("MSI:UO_AP")->set(2.5));
  EXPECT_EQ(msi.DPTO.str(), "D7");
  EXPECT_EQ(msi.F_MP, 81000);
  EXPECT_EQ(msi.UO_AP, 2.5);
  EXPECT_TRUE(msi.SECCION.empty());
  EXPECT_TRUE(msi.OFICIO.empty());
  msi = MSIRecord{};

  // The loop below takes any field that is not blank as written, so a value left in a buffer by
  // earlier work would be reported as a stray write.
  forEachAccess([](classlib::FileManager& f) { f.ClearBuffer(); });
  for (const auto& t : tables()) {
    for (std::size_t i = 0; i < t.fields.size(); ++i) {
      const std::string name = t.prefix + ":" + t.fields[i].name;
      auto target = field(name);
      ASSERT_TRUE(target) << name;
      const bool text = rt::isText(t.fields[i].type);
      // One mark that fits every field of its kind: a single letter fits the shortest text, size
      // 2, and 1 is in range for a byte, a day number and a real alike.
      const rt::Value mark = text ? rt::Value(std::string("Q")) : rt::Value(std::int64_t{ 1 });
      ASSERT_TRUE(target->set(mark)) << name;
      for (std::size_t j = 0; j < t.fields.size(); ++j) {
        auto other = field(t.prefix + ":" + t.fields[j].name);
        // Values of different alternatives compare unequal, so a blank field equals just one of
        // the three: empty text, integer 0 or real 0.0. All three comparisons must differ for the
        // field to count as set. A blank field that gave std::monostate would therefore count as
        // set and fail the test.
        const bool set = other->get() != rt::Value(std::string()) && other->get() != rt::Value(std::int64_t{ 0 }) &&
                         other->get() != rt::Value(0.0);
        EXPECT_EQ(set, i == j) << "writing " << name << " changed " << other->name();
      }
      // Blanks the field again before the next one is marked. Left at "Q", field 0 would still
      // count as set while field 1 is being checked.
      ASSERT_TRUE(target->set(text ? rt::Value(std::string()) : rt::Value(std::int64_t{ 0 })));
    }
  }
}

}  // namespace
}  // namespace kelvo::dt40
