// The folders of src/ build on one another in one order (docs/ARCHITECTURE.md):
// no folder may include, directly or through other folders, a header of a
// folder that includes one of its own. Each folder (app, app/forms, editor/map
// ...) is one node; a file's #include "..." of a header in another folder is
// an edge. The walk reads the source tree as it stands when the test runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// The first include line found that makes one folder depend on another.
struct IncludeLine {
  QString file;  // relative to the source root
  int line = 0;
  QString text;  // as written, trimmed
};

// folder -> folder whose header it includes -> one such include line.
using FolderGraph = std::map<QString, std::map<QString, IncludeLine>>;
using Folders = std::vector<QString>;

QString folderOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  return slash < 0 ? QStringLiteral(".") : path.left(slash);
}

// Every .h and .cpp below root; a quoted include name is looked up beside the
// including file first, then from the root. Names found in neither place
// (system, Qt and generated headers) make no edge.
FolderGraph ReadFolderGraph(const QString& root) {
  const QDir rootDir(root);
  QStringList files;
  QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) files << rootDir.relativeFilePath(it.next());
  files.sort();
  const QSet<QString> known(files.cbegin(), files.cend());
  static const QRegularExpression kInclude(QStringLiteral(R"re(^#\s*include\s*"([^"]+)")re"));

  FolderGraph graph;
  for (const QString& file : files) {
    const QString from = folderOf(file);
    graph[from];  // a folder that includes nothing elsewhere is a node too
    QFile in(rootDir.filePath(file));
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
      ADD_FAILURE() << "cannot read " << file.toStdString();
      continue;
    }
    int number = 0;
    while (!in.atEnd()) {
      const QString line = QString::fromUtf8(in.readLine()).trimmed();
      ++number;
      const QRegularExpressionMatch match = kInclude.match(line);
      if (!match.hasMatch()) continue;
      const QString name = match.captured(1);
      QString target = QDir::cleanPath(from + u'/' + name);
      if (!known.contains(target)) target = QDir::cleanPath(name);
      if (!known.contains(target)) continue;
      const QString to = folderOf(target);
      if (to != from) graph[from].emplace(to, IncludeLine{file, number, line});
    }
  }
  return graph;
}

// The strongly connected components of more than one folder (Tarjan), each
// sorted by name, in the order of their first folder.
class TangleFinder {
 public:
  explicit TangleFinder(const FolderGraph& graph) : m_graph(graph) {
    for (const auto& node : graph)
      if (!m_index.count(node.first)) visit(node.first);
    std::sort(m_components.begin(), m_components.end());
  }
  const std::vector<Folders>& components() const { return m_components; }

 private:
  void visit(const QString& v) {
    m_index[v] = m_low[v] = m_next++;
    m_stack.push_back(v);
    m_onStack.insert(v);
    const auto edges = m_graph.find(v);
    if (edges != m_graph.end()) {
      for (const auto& edge : edges->second) {
        const QString& w = edge.first;
        if (!m_index.count(w)) {
          visit(w);
          m_low[v] = std::min(m_low[v], m_low[w]);
        } else if (m_onStack.count(w)) {
          m_low[v] = std::min(m_low[v], m_index[w]);
        }
      }
    }
    if (m_low[v] != m_index[v]) return;
    Folders component;
    QString w;
    do {
      w = m_stack.back();
      m_stack.pop_back();
      m_onStack.erase(w);
      component.push_back(w);
    } while (w != v);
    if (component.size() < 2) return;
    std::sort(component.begin(), component.end());
    m_components.push_back(component);
  }

  const FolderGraph& m_graph;
  std::map<QString, int> m_index;
  std::map<QString, int> m_low;
  Folders m_stack;
  std::set<QString> m_onStack;
  std::vector<Folders> m_components;
  int m_next = 0;
};

// The shortest cycle inside a component through its first folder, as the
// folders along it with that folder at both ends.
Folders ShortestCycle(const FolderGraph& graph, const Folders& component) {
  const QString start = component.front();
  const std::set<QString> inside(component.cbegin(), component.cend());
  std::map<QString, QString> cameFrom;
  std::deque<QString> queue{start};
  while (!queue.empty()) {
    const QString v = queue.front();
    queue.pop_front();
    const auto edges = graph.find(v);
    if (edges == graph.end()) continue;
    for (const auto& edge : edges->second) {
      const QString& w = edge.first;
      if (!inside.count(w)) continue;
      if (w == start) {
        Folders cycle{start};
        for (QString u = v; u != start; u = cameFrom.at(u)) cycle.insert(cycle.begin() + 1, u);
        cycle.push_back(start);
        return cycle;
      }
      if (cameFrom.emplace(w, v).second) queue.push_back(w);
    }
  }
  return {};
}

// One cycle per tangle of folders.
std::vector<Folders> IncludeCycles(const FolderGraph& graph) {
  std::vector<Folders> cycles;
  const TangleFinder tangles(graph);
  for (const Folders& component : tangles.components())
    cycles.push_back(ShortestCycle(graph, component));
  return cycles;
}

// The tangle's folders and, along its cycle, one include line per edge.
QString CycleReport(const FolderGraph& graph, const Folders& cycle) {
  Folders folders(cycle.begin(), cycle.end() - 1);
  std::sort(folders.begin(), folders.end());
  QString text = QStringLiteral("Include cycle between the folders ") +
                 QStringList(folders.begin(), folders.end()).join(QStringLiteral(", ")) +
                 QStringLiteral(":\n");
  for (size_t k = 0; k + 1 < cycle.size(); ++k) {
    const IncludeLine& line = graph.at(cycle[k]).at(cycle[k + 1]);
    text += QStringLiteral("  %1 -> %2: %3:%4 %5\n")
                .arg(cycle[k], cycle[k + 1], line.file)
                .arg(line.line)
                .arg(line.text);
  }
  return text;
}

QString AllCycleReports(const FolderGraph& graph) {
  QString text;
  for (const Folders& cycle : IncludeCycles(graph)) text += CycleReport(graph, cycle);
  return text;
}

FolderGraph graphOf(const std::vector<std::pair<const char*, const char*>>& edges) {
  FolderGraph graph;
  for (const auto& edge : edges) {
    const QString from = QString::fromLatin1(edge.first);
    const QString to = QString::fromLatin1(edge.second);
    graph[to];
    graph[from].emplace(to, IncludeLine{from + QStringLiteral("/x.cpp"), 1,
                                        QStringLiteral("#include \"%1/y.h\"").arg(to)});
  }
  return graph;
}

}  // namespace

TEST(IncludeLayers, CycleFinderOnSmallGraphs) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> edges;
    std::vector<Folders> cycles;
  };
  const Case cases[] = {
      {"layered folders",
       {{"app/forms", "app"}, {"app/forms", "dongle"}, {"dongle", "app"}, {"dongle", "platform"},
        {"app", "platform"}},
       {}},
      {"two folders", {{"a", "b"}, {"b", "a"}}, {{"a", "b", "a"}}},
      {"three folders and a way out",
       {{"a", "b"}, {"b", "c"}, {"c", "a"}, {"c", "d"}},
       {{"a", "b", "c", "a"}}},
      {"the shortest way round", {{"a", "b"}, {"b", "c"}, {"c", "a"}, {"b", "a"}}, {{"a", "b", "a"}}},
      {"entered from outside", {{"x", "b"}, {"b", "c"}, {"c", "b"}}, {{"b", "c", "b"}}},
      {"two tangles",
       {{"a", "b"}, {"b", "a"}, {"b", "c"}, {"c", "d"}, {"d", "c"}},
       {{"a", "b", "a"}, {"c", "d", "c"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(IncludeCycles(graphOf(c.edges)), c.cycles) << c.name;
}

TEST(IncludeLayers, ReportNamesTheFoldersAndOneIncludePerEdge) {
  const FolderGraph graph = graphOf({{"c", "a"}, {"a", "b"}, {"b", "c"}, {"c", "d"}});
  EXPECT_EQ(AllCycleReports(graph),
            "Include cycle between the folders a, b, c:\n"
            "  a -> b: a/x.cpp:1 #include \"b/y.h\"\n"
            "  b -> c: b/x.cpp:1 #include \"c/y.h\"\n"
            "  c -> a: c/x.cpp:1 #include \"a/y.h\"\n");
}

TEST(IncludeLayers, ReadsTheFolderGraphOfATree) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const auto write = [&](const QString& path, const QByteArray& text) {
    ASSERT_TRUE(QDir(root.path()).mkpath(folderOf(path)));
    QFile file(root.filePath(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  };
  write("app/A.h", "#pragma once\n#include <QString>\n");
  write("app/A.cpp", "#include \"app/A.h\"\n#include \"ui_A.h\"\n#include \"A.h\"\n");
  write("app/B.cpp", "// the main window\n#include \"forms/F.h\"\n");
  write("app/forms/F.h", "#pragma once\n");
  write("app/forms/F.cpp", "#include \"../A.h\"\n  #  include \"dongle/D.h\"\n");
  write("dongle/D.h", "#pragma once\n");
  write("dongle/D.cpp", "#include \"D.h\"\n#include \"app/A.h\"\n");
  write("dongle/notes.txt", "#include \"app/forms/F.h\"\n");

  const FolderGraph graph = ReadFolderGraph(root.path());
  std::map<QString, QStringList> edges;
  for (const auto& node : graph) {
    edges[node.first];
    for (const auto& edge : node.second)
      edges[node.first] << edge.first + u' ' + edge.second.file + u':' +
                               QString::number(edge.second.line);
  }
  const std::map<QString, QStringList> expected{
      {"app", {"app/forms app/B.cpp:2"}},
      {"app/forms", {"app app/forms/F.cpp:1", "dongle app/forms/F.cpp:2"}},
      {"dongle", {"app dongle/D.cpp:2"}},
  };
  EXPECT_EQ(edges, expected);
  EXPECT_EQ(AllCycleReports(graph),
            "Include cycle between the folders app, app/forms:\n"
            "  app -> app/forms: app/B.cpp:2 #include \"forms/F.h\"\n"
            "  app/forms -> app: app/forms/F.cpp:1 #include \"../A.h\"\n");
}

TEST(IncludeLayers, SourceFoldersHaveNoIncludeCycle) {
  const FolderGraph graph = ReadFolderGraph(QStringLiteral(QV_SRC_DIR));
  // The walk found the tree: its folders and the core every subsystem includes.
  ASSERT_GT(graph.size(), 20u);
  ASSERT_TRUE(graph.count("dongle") && graph.at("dongle").count("app"));
  const QString report = AllCycleReports(graph);
  EXPECT_TRUE(report.isEmpty()) << report.toStdString();
}
