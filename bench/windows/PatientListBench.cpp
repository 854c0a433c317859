// The patient list's searches: the station's list and the whole hospital's,
// by nothing typed (Refresh), by last name, by hospital number and by
// admission number, each from the click until the grid is painted.
#include "WindowBench.h"

#include "workspace/frmSearch.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {

constexpr double kListTargetMs = 20;

// The box typed into (-1: none), and what the nurse types there.
struct Search {
    const char* name;
    int kind; // 0: CCU patients, 1: all patients
    int box;  // 0: last name, 1: hospital number, 2: admission number
    const char* text = nullptr; // typed instead of the admission's own
};

QString typed(const bench::BenchAdmission& a, int box)
{
    switch (box) {
    case 0: return a.lastName;
    case 1: return a.hospNum;
    case 2: return a.idNum;
    default: return {};
    }
}

const bool registered = [] {
    const Search searches[] = {{"list_ccu", 0, -1},
                               {"list_ccu_by_last_name", 0, 0},
                               {"list_ccu_by_hospital_number", 0, 1},
                               {"list_ccu_by_admission_number", 0, 2},
                               {"list_all", 1, -1},
                               {"list_all_by_last_name", 1, 0},
                               // One of the commonest surnames: some 1 800 stays listed.
                               {"list_all_by_common_last_name", 1, 0, "MAGSAYSAY"},
                               {"list_all_by_hospital_number", 1, 1},
                               {"list_all_by_admission_number", 1, 2}};
    for (const Search& s : searches)
        bench::benchStep({QString::fromLatin1(s.name), kListTargetMs, bench::WindowGroup::PatientList,
                          [s](const bench::BenchAdmission& a) {
                              frmSearch& list = frmSearch::Show();
                              list.optSearchType[s.kind]->setChecked(true);
                              for (int i = 0; i < 3; ++i)
                                  list.txtSearch[i]->setText(i != s.box ? QString()
                                                             : s.text ? QString::fromLatin1(s.text)
                                                                      : typed(a, i));
                          },
                          [](const bench::BenchAdmission&) { frmSearch::Show().Command1_Click(); },
                          {}});
    return true;
}();

} // namespace
