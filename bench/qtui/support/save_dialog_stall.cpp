// One Save dialog on a folder, for bench/qtui/save_dialog_bench.cpp: how long the window's events wait at the
// most while the dialog opens and lists the folder.
//   save_dialog_stall <dialog> <folder> <files>
// <dialog> is one of
//   ours     the program's own: QtServices::ChooseSaveFile as the program's "Save" asks for it;
//   qt       Qt's plain file dialog (its widgets, never the desktop's native one) with the same title, file
//            name and filters and nothing else set: Qt's own icon provider names each file's type;
//   qt_bare  the same with an icon provider that looks nothing up (one icon, one type for every file):
//            what Qt's listing, sorting and view cost without naming types.
// The folder must hold <files> entries whose names end in ".ovm".  Prints "<longest wait ms> <thread
// processor ms> <listed ms>" (tests/qtui/dialog_listing.h).  Exit code 1 when the dialog did not list them
// within two minutes.

#include <QApplication>
#include <QFileDialog>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "qtui/dialog_listing.h"
#include "qtui/qt_services.h"

namespace {

constexpr const char* kFilter =
    "All files (*.*)|*.*|Orvane model files (*.ovm)|*.ovm|EIN files (*.ein)|*.ein|DRE files (*.dre)|*.dre";
constexpr int kModelFilter = 2;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: save_dialog_stall ours|qt|qt_bare <folder> <files>\n");
        return 2;
    }
    QApplication app(argc, argv);
    const std::string dialog_kind = argv[1];
    const std::string folder = argv[2];
    const int files = std::atoi(argv[3]);

    orvane::QtServices services;
    orvane::FileDialogOptions options;
    options.title = "Save model";
    options.filter = kFilter;
    options.filter_index = kModelFilter;
    options.initial_dir = folder;
    options.file_name = "Sample.ovm";
    orvane::testing::LooksNothingUpIconProvider nothing_looked_up;
    const orvane::testing::DialogListing listing = orvane::testing::ListInDialog(folder, files, [&] {
        if (dialog_kind == "ours") {
            services.ChooseSaveFile(options);
            return;
        }
        QFileDialog dialog(nullptr, QString::fromStdString(options.title),
                           QString::fromStdString(folder + "/" + options.file_name),
                           orvane::QtFileFilter(kFilter));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (dialog_kind == "qt_bare") dialog.setIconProvider(&nothing_looked_up);
        dialog.exec();
    });
    if (listing.listed_ms < 0) {
        std::fprintf(stderr, "save_dialog_stall: the dialog did not list %d entries\n", files);
        return 1;
    }
    std::printf("%lld %lld %lld\n", static_cast<long long>(listing.longest_wait_ms),
                static_cast<long long>(listing.thread_cpu_ms), static_cast<long long>(listing.listed_ms));
    return 0;
}
