#include "app/script/orvane_script_server_form.h"

namespace orvane {

TOrvaneScriptServerForm::TOrvaneScriptServerForm() : Form("OrvaneScriptServerForm", "Shading Analysis") {
    SetStayOnTop(true);
    SetToolWindow(true);
    SetClientSize(384, 511);
    SetChildFlow(Flow::Row);

    LeftPanel.SetWidth(384);
    LeftPanel.SetHeight(511);
    DisplayPanel.SetAlign(Align::Client);
    Image1.SetWidth(canvas_.Width());
    Image1.SetHeight(canvas_.Height());
    Image1.SetStretch(false);
    Image1.SetPopupMenu(&ImagePopupMenu);
    Clearimage1.OnClick = [this] { Clearimage1Click(); };
    Image1.OnDragOver = [this](Control& source, int x, int y, bool& accept) {
        Image1DragOver(source, x, y, accept);
    };
    Image1.OnDragDrop = [this](Control& source, int x, int y) { Image1DragDrop(source, x, y); };

    RightPanel.SetLeft(392);
    RightPanel.SetWidth(240);
    Memo1.SetReadOnly(true);
    Memo1.SetWordWrap(false);
    Memo1.Lines().Add("OrvaneScript ready.");
    RunSilentlyCheckBox.SetChecked(true);

    ScriptMemo.Hide();
    for (const char* line :
         {"// DoIt describes its two arguments on the console.", "var point = new Point(1, 2, 3);",
          "DoIt(point, 2.5);", "DoIt(\"12.5 m\", new Model());"})
        ScriptMemo.Lines().Add(line);
    InputOutputMemo.Hide();
    InputOutputMemo.SetWordWrap(false);

    runner_.clearConsole = [this] { Memo1.Lines().Clear(); };
    runner_.runSilently = [this] { return RunSilentlyCheckBox.Checked(); };
    runner_.processPendingEvents = [this] {
        ShowCanvas();
        if (processPendingEvents) processPendingEvents();
    };
    Clearimage1Click();
}

bool TOrvaneScriptServerForm::RunScript() {
    const bool ok = runner_.RunScript(ScriptMemo.Lines().Lines());
    // The Last-file operations of this run used the runner's buffer; the hidden memo keeps its last content.
    InputOutputMemo.Lines().Clear();
    for (const std::string& line : runner_.LineBuffer()) InputOutputMemo.Lines().Add(line);
    ShowCanvas();
    return ok;
}

void TOrvaneScriptServerForm::Clearimage1Click() {
    canvas_.Clear();
    ShowCanvas();
}

void TOrvaneScriptServerForm::Image1DragOver(Control& source, int, int, bool& accept) {
    accept = source.Kind() == ControlKind::Image;
}

void TOrvaneScriptServerForm::Image1DragDrop(Control&, int x, int y) {
    canvas_.MoveTo(100, 100);
    canvas_.LineTo(x, y);
    ShowCanvas();
}

void TOrvaneScriptServerForm::ShowCanvas() {
    if (canvas_.Generation() == shownGeneration_) return;
    shownGeneration_ = canvas_.Generation();
    Image1.SetPicture(canvas_.ToImage());
}

}  // namespace orvane
