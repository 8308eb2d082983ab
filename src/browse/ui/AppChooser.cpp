// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ui/AppChooser.h"

#include <gtk/gtk.h>

#include <wx/window.h>

#include "host/Paths.h"

namespace {

// Runs for any response. Only OK launches the chosen application with the one file. Every response
// destroys the dialog, which also releases the handler and with it the file reference.
void OnResponse(GtkDialog* dialog, gint response, gpointer data) {
  GFile* file = static_cast<GFile*>(data);
  if (response == GTK_RESPONSE_OK) {
    if (GAppInfo* app = gtk_app_chooser_get_app_info(GTK_APP_CHOOSER(dialog))) {
      // A single-element list on the stack, so nothing needs freeing.
      GList files{file, nullptr, nullptr};
      g_app_info_launch(app, &files, nullptr, nullptr);
      g_object_unref(app);
    }
  }
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

}  // namespace

bool ShowAppChooser(wxWindow* parent, std::u16string_view internalPath) {
  const auto hostPath = host::PathToHost(internalPath);
  // No dialog is shown when the path has no host form or the file no longer exists there.
  if (!hostPath || !g_file_test(hostPath->c_str(), G_FILE_TEST_EXISTS)) return false;
  GtkWindow* owner = nullptr;
  // The dialog is owned by the GTK window of the parent's top-level window, when there is one.
  if (wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr) {
    GtkWidget* widget = static_cast<GtkWidget*>(top->GetHandle());
    if (widget && GTK_IS_WINDOW(widget)) owner = GTK_WINDOW(widget);
  }
  GFile* file = g_file_new_for_path(hostPath->c_str());
  GtkWidget* dialog = gtk_app_chooser_dialog_new(owner, GTK_DIALOG_DESTROY_WITH_PARENT, file);
  if (!dialog) {
    g_object_unref(file);
    return false;
  }
  // The file lives as long as the dialog.
  g_signal_connect_data(dialog, "response", G_CALLBACK(OnResponse), file,
                        [](gpointer data, GClosure*) { g_object_unref(data); }, GConnectFlags(0));
  gtk_widget_show(dialog);
  return true;
}
