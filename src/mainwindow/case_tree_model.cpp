/*
 * Holds the case tree behind a Qt view: top-level nodes are categories or cases, and category
 * nodes hold cases. Nodes own their children through unique pointers under a hidden root, and each
 * model index carries its Node pointer, so index, parent and data read the node directly. Every
 * node keeps its row equal to its place among its parent's children. caseCount_ follows the case
 * nodes added through AppendChild and those taken off by moves and removals. Each change is
 * wrapped in the matching begin and end notification so attached views stay in step.
 */
#include "mainwindow/case_tree_model.h"

#include <QHash>

namespace qorvel {

struct CaseTreeModel::Node {
    QString caption;
    int id = kNoCase;  // kNoCase for a category node
    bool male = false;
    Node* parent = nullptr;
    // Must match the node's position in parent->children, because IndexOf and parent() build
    // indexes from it; AppendChild and Renumber keep it current.
    int row = 0;  // place among the parent's children
    std::vector<std::unique_ptr<Node>> children;

    bool IsCase() const { return id != kNoCase; }
};

namespace {

// Only A..Z are lowered; every other character, including accented and full-width letters, is
// compared as it stands.
QChar LatinLower(QChar c) { return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c; }

// Equal texts when Latin letters are compared without case (the category
// list's own look-up).
bool SameLatinCase(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (LatinLower(a[i]) != LatinLower(b[i])) return false;
    return true;
}

}  // namespace

CaseTreeModel::CaseTreeModel(QObject* parent) : QAbstractItemModel(parent), root_(std::make_unique<Node>()) {}

CaseTreeModel::~CaseTreeModel() = default;

void CaseTreeModel::SetIcons(const QIcon& female, const QIcon& male, const QIcon& category, const QIcon& selected) {
    // A case node shows the selected picture in the view's selected mode.
    auto withSelected = [&selected](QIcon icon) {
        // The selected pixmap is added at each of its own sizes, so the view draws it when the
        // item is selected; the category icon gets none.
        for (const QSize& s : selected.availableSizes()) icon.addPixmap(selected.pixmap(s), QIcon::Selected);
        return icon;
    };
    female_ = withSelected(female);
    male_ = withSelected(male);
    category_ = category;
}

CaseTreeModel::Node* CaseTreeModel::NodeOf(const QModelIndex& index) const {
    // An invalid index stands for the hidden root, so top-level calls work with QModelIndex().
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : root_.get();
}

QModelIndex CaseTreeModel::IndexOf(Node* node) const {
    // The root and a null node both map to the invalid index, which is what parent() must return
    // for top-level items.
    return node == root_.get() || !node ? QModelIndex() : createIndex(node->row, 0, node);
}

void CaseTreeModel::Renumber(Node* parent, int from) {
    // After an erase at row from, every later child has moved down one place and gets its new row.
    for (size_t i = static_cast<size_t>(from); i < parent->children.size(); ++i)
        parent->children[i]->row = static_cast<int>(i);
}

CaseTreeModel::Node* CaseTreeModel::AppendChild(Node* parent, std::unique_ptr<Node> child) {
    child->parent = parent;
    child->row = static_cast<int>(parent->children.size());
    // Only the appended node itself is counted; its children are not looked at.
    if (child->IsCase()) ++caseCount_;
    parent->children.push_back(std::move(child));
    return parent->children.back().get();
}

CaseTreeModel::Node* CaseTreeModel::TopLevelNamed(const QString& caption) const {
    for (const auto& n : root_->children)
        if (!n->IsCase() && SameLatinCase(n->caption, caption)) return n.get();
    return nullptr;
}

int CaseTreeModel::CountCases(const Node* node) const {
    int n = node->IsCase() ? 1 : 0;
    for (const auto& c : node->children) n += CountCases(c.get());
    return n;
}

// ---- node operations ---------------------------------------------------------------

void CaseTreeModel::Clear() {
    beginResetModel();
    root_->children.clear();
    caseCount_ = 0;
    endResetModel();
}

QModelIndex CaseTreeModel::AddCategoryNode(const QString& caption) {
    const int row = static_cast<int>(root_->children.size());
    beginInsertRows(QModelIndex(), row, row);
    auto node = std::make_unique<Node>();
    node->caption = caption;
    Node* added = AppendChild(root_.get(), std::move(node));
    endInsertRows();
    return IndexOf(added);
}

QModelIndex CaseTreeModel::AddCaseNode(const QModelIndex& parent, const QString& caption, bool male, int id) {
    Node* p = NodeOf(parent);
    const int row = static_cast<int>(p->children.size());
    beginInsertRows(parent, row, row);
    auto node = std::make_unique<Node>();
    node->caption = caption;
    node->male = male;
    node->id = id;
    Node* added = AppendChild(p, std::move(node));
    endInsertRows();
    return IndexOf(added);
}

void CaseTreeModel::AppendCases(const std::vector<CaseRow>& rows, bool byCategory) {
    // An empty batch returns before any signal, since an insert of rows first..first-1 would be
    // empty.
    if (rows.empty()) return;
    auto makeNode = [](const CaseRow& r) {
        auto node = std::make_unique<Node>();
        node->caption = r.caption;
        node->male = r.male;
        node->id = r.id;
        return node;
    };
    if (!byCategory) {
        const int first = static_cast<int>(root_->children.size());
        beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
        root_->children.reserve(root_->children.size() + rows.size());
        for (const CaseRow& r : rows) AppendChild(root_.get(), makeNode(r));
        endInsertRows();
        return;
    }
    // The parent of each row; a category met for the first time gets its node
    // at the end, in the order of its first row.
    QHash<QString, Node*> parents;
    std::vector<Node*> order;  // parents in the order of their first row
    QHash<Node*, std::vector<const CaseRow*>> byParent;
    for (const CaseRow& r : rows) {
        // The hash is keyed by the exact text, while TopLevelNamed ignores Latin case, so "Abc"
        // and "abc" land in the same node. byParent is keyed by node, which merges their rows.
        Node*& parent = parents[r.category];
        if (!parent) {
            parent = TopLevelNamed(r.category);
            // A new category is inserted at once, with its own row notification, before any case
            // goes into it.
            if (!parent) parent = NodeOf(AddCategoryNode(r.category));
        }
        auto& list = byParent[parent];
        if (list.empty()) order.push_back(parent);
        list.push_back(&r);
    }
    for (Node* parent : order) {
        const auto& list = byParent[parent];
        const int first = static_cast<int>(parent->children.size());
        // Each parent gets one insert notification covering all of its new rows.
        beginInsertRows(IndexOf(parent), first, first + static_cast<int>(list.size()) - 1);
        for (const CaseRow* r : list) AppendChild(parent, makeNode(*r));
        endInsertRows();
    }
}

bool CaseTreeModel::SetCaption(const QModelIndex& index, const QString& caption) {
    if (!index.isValid()) return false;
    NodeOf(index)->caption = caption;
    emit dataChanged(index, index, {Qt::DisplayRole});
    return true;
}

bool CaseTreeModel::SetCaseNode(const QModelIndex& index, const QString& caption, bool male) {
    // Category nodes are refused, because only case nodes carry a sex and a case icon.
    if (!index.isValid() || !NodeOf(index)->IsCase()) return false;
    NodeOf(index)->caption = caption;
    NodeOf(index)->male = male;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::DecorationRole});
    return true;
}

QModelIndex CaseTreeModel::MoveNode(const QModelIndex& index, const QModelIndex& newParent) {
    if (!index.isValid()) return {};
    Node* node = NodeOf(index);
    Node* from = node->parent;
    Node* to = NodeOf(newParent);
    for (Node* p = to; p; p = p->parent)
        if (p == node) return index;  // never under itself
    const int row = node->row;
    const int dest = static_cast<int>(to->children.size());
    // The node is already the last child of the target, so moving it to the end would change
    // nothing.
    if (from == to && row == dest - 1) return index;
    if (!beginMoveRows(index.parent(), row, row, newParent, dest)) return index;
    std::unique_ptr<Node> owned = std::move(from->children[row]);
    from->children.erase(from->children.begin() + row);
    Renumber(from, row);
    // Offsets the count that AppendChild adds back, so a moved case is not counted twice.
    if (owned->IsCase()) --caseCount_;
    Node* moved = AppendChild(to, std::move(owned));
    endMoveRows();
    return IndexOf(moved);
}

bool CaseTreeModel::RemoveNode(const QModelIndex& index) {
    if (!index.isValid()) return false;
    Node* node = NodeOf(index);
    Node* parent = node->parent;
    const int row = node->row;
    beginRemoveRows(index.parent(), row, row);
    // The cases are counted before the erase, because the erase destroys the node and its whole
    // subtree.
    caseCount_ -= CountCases(node);
    parent->children.erase(parent->children.begin() + row);
    Renumber(parent, row);
    endRemoveRows();
    return true;
}

// ---- reading -------------------------------------------------------------------

int CaseTreeModel::CaseId(const QModelIndex& index) const { return index.isValid() ? NodeOf(index)->id : kNoCase; }

int CaseTreeModel::Level(const QModelIndex& index) {
    if (!index.isValid()) return -1;
    int level = 0;
    // Top-level items give 0 and their children give 1; an invalid index gives -1.
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) ++level;
    return level;
}

QModelIndex CaseTreeModel::FindTopLevel(const QString& caption) const { return IndexOf(TopLevelNamed(caption)); }

std::vector<int> CaseTreeModel::CaseIds(int level) const {
    std::vector<int> ids;
    ids.reserve(static_cast<size_t>(caseCount_));
    // Depth 0 is the top level, matching the numbering of Level; nodes deeper than level are never
    // visited.
    auto walk = [&](auto&& self, const Node* node, int depth) -> void {
        for (const auto& c : node->children) {
            if (depth == level && c->IsCase()) ids.push_back(c->id);
            if (depth < level) self(self, c.get(), depth + 1);
        }
    };
    walk(walk, root_.get(), 0);
    return ids;
}

QModelIndex CaseTreeModel::FindCase(int id, int level) const {
    auto walk = [&](auto&& self, const Node* node, int depth) -> Node* {
        for (const auto& c : node->children) {
            // Returns the first match in row order, searching each child's subtree before its next
            // sibling; no match gives the invalid index.
            if (depth == level && c->IsCase() && c->id == id) return c.get();
            if (depth < level)
                if (Node* hit = self(self, c.get(), depth + 1)) return hit;
        }
        return nullptr;
    };
    return IndexOf(walk(walk, root_.get(), 0));
}

// ---- QAbstractItemModel ---------------------------------------------------------

QModelIndex CaseTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const Node* p = NodeOf(parent);
    // Only column 0 exists; a row outside the parent's children gives the invalid index.
    if (column != 0 || row < 0 || row >= static_cast<int>(p->children.size())) return {};
    return createIndex(row, 0, p->children[static_cast<size_t>(row)].get());
}

QModelIndex CaseTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    return IndexOf(NodeOf(child)->parent);
}

int CaseTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    return static_cast<int>(NodeOf(parent)->children.size());
}

int CaseTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant CaseTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Node* node = NodeOf(index);
    switch (role) {
        case Qt::DisplayRole: return node->caption;
        case Qt::DecorationRole: return node->IsCase() ? (node->male ? male_ : female_) : category_;
        default: return {};
    }
}

Qt::ItemFlags CaseTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Case nodes are marked as never having children; no node gets a flag for editing or dragging.
    if (NodeOf(index)->IsCase()) f |= Qt::ItemNeverHasChildren;
    return f;
}

}  // namespace qorvel
