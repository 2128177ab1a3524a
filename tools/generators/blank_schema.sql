-- The empty project: every table a project file holds, and no rows.
--
-- The program reads a column by its declared type: "INTEGER" for integers and
-- dates (local wall-clock Unix seconds), "BLOB" for free texts (Base64 of the
-- UTF-16LE text, stored as a text value) and pictures (JPEG bytes). Do not
-- write "INT" or "TEXT". Each _undo table repeats its table's columns in the
-- same order, because design rows are copied with "SELECT *" both ways.
-- The program adds the one row of site_information and of qmx_version when it
-- creates a project.

CREATE TABLE site_information (
  details BLOB,
  _date INTEGER,
  modified INTEGER
);

CREATE TABLE qmx_version (
  version INTEGER
);

CREATE TABLE areas (
  id INTEGER PRIMARY KEY,
  details BLOB,
  surveyors BLOB,
  name BLOB,
  picture BLOB
);

CREATE TABLE area_cfg (
  id_area INTEGER,
  id_cfg INTEGER
);

CREATE TABLE configurations (
  id INTEGER PRIMARY KEY,
  channel INTEGER,
  bk_channel INTEGER,
  dfl_power INTEGER,
  sync1 INTEGER,
  sync2 INTEGER,
  sync3 INTEGER,
  _date INTEGER,
  details BLOB,
  name BLOB,
  signed INTEGER
);

CREATE TABLE configurations_pictures (
  id INTEGER PRIMARY KEY,
  id_cfg INTEGER,
  _date INTEGER,
  notes BLOB,
  picture BLOB
);

CREATE TABLE devices (
  id INTEGER PRIMARY KEY,
  id_cfg INTEGER,
  type INTEGER,
  x INTEGER,
  y INTEGER,
  info BLOB,
  loop_add INTEGER,
  download INTEGER,
  orientation INTEGER,
  position INTEGER,
  power INTEGER,
  location BLOB
);

CREATE TABLE devices_undo (
  id INTEGER,
  id_cfg INTEGER,
  type INTEGER,
  x INTEGER,
  y INTEGER,
  info BLOB,
  loop_add INTEGER,
  download INTEGER,
  orientation INTEGER,
  position INTEGER,
  power INTEGER,
  location BLOB
);

CREATE TABLE links (
  id_father INTEGER,
  id_child INTEGER,
  type INTEGER,
  id_cfg INTEGER,
  attenuation INTEGER
);

CREATE TABLE links_undo (
  id_father INTEGER,
  id_child INTEGER,
  type INTEGER,
  id_cfg INTEGER,
  attenuation INTEGER
);

CREATE TABLE walls (
  id INTEGER PRIMARY KEY,
  x1 INTEGER,
  y1 INTEGER,
  x2 INTEGER,
  y2 INTEGER,
  id_cfg INTEGER,
  attenuation INTEGER,
  type INTEGER,
  description BLOB
);

CREATE TABLE walls_undo (
  id INTEGER,
  x1 INTEGER,
  y1 INTEGER,
  x2 INTEGER,
  y2 INTEGER,
  id_cfg INTEGER,
  attenuation INTEGER,
  type INTEGER,
  description BLOB
);

CREATE TABLE cfg_floors (
  id INTEGER PRIMARY KEY,
  x1 INTEGER,
  y1 INTEGER,
  x2 INTEGER,
  y2 INTEGER,
  xref INTEGER,
  yref INTEGER,
  id_cfg INTEGER,
  attenuation INTEGER,
  number INTEGER,
  height INTEGER,
  info BLOB
);

CREATE TABLE cfg_floors_undo (
  id INTEGER,
  x1 INTEGER,
  y1 INTEGER,
  x2 INTEGER,
  y2 INTEGER,
  xref INTEGER,
  yref INTEGER,
  id_cfg INTEGER,
  attenuation INTEGER,
  number INTEGER,
  height INTEGER,
  info BLOB
);

-- "lenght" is the column's name in every project file.
CREATE TABLE cfg_metrics (
  id_cfg INTEGER,
  x1 INTEGER,
  y1 INTEGER,
  x2 INTEGER,
  y2 INTEGER,
  lenght INTEGER
);

CREATE TABLE cfg_metrics_undo (
  id_cfg INTEGER,
  x1 INTEGER,
  y1 INTEGER,
  x2 INTEGER,
  y2 INTEGER,
  lenght INTEGER
);

CREATE TABLE cfg_nodes_saved (
  id_cfg INTEGER,
  id_device INTEGER,
  slot INTEGER,
  nr_parent INTEGER,
  slot_parent_1 INTEGER,
  slot_parent_2 INTEGER,
  parent_deg_1 INTEGER,
  parent_deg_2 INTEGER,
  nr_child INTEGER,
  slot_child_1 INTEGER,
  slot_child_2 INTEGER,
  slot_child_3 INTEGER,
  slot_child_4 INTEGER,
  descendant_1 INTEGER,
  descendant_2 INTEGER,
  descendant_3 INTEGER,
  descendant_4 INTEGER,
  descendant_5 INTEGER,
  descendant_6 INTEGER,
  descendant_7 INTEGER,
  descendant_8 INTEGER,
  child_deg INTEGER
);

CREATE TABLE cfg_gateway_saved (
  id_device INTEGER,
  id_cfg INTEGER,
  nr_child INTEGER,
  nodes_on_net INTEGER,
  slot_child_1 INTEGER, slot_child_2 INTEGER, slot_child_3 INTEGER, slot_child_4 INTEGER,
  slot_child_5 INTEGER, slot_child_6 INTEGER, slot_child_7 INTEGER, slot_child_8 INTEGER,
  slot_child_9 INTEGER, slot_child_10 INTEGER, slot_child_11 INTEGER, slot_child_12 INTEGER,
  slot_child_13 INTEGER, slot_child_14 INTEGER, slot_child_15 INTEGER, slot_child_16 INTEGER,
  slot_child_17 INTEGER, slot_child_18 INTEGER, slot_child_19 INTEGER, slot_child_20 INTEGER,
  slot_child_21 INTEGER, slot_child_22 INTEGER, slot_child_23 INTEGER, slot_child_24 INTEGER,
  slot_child_25 INTEGER, slot_child_26 INTEGER, slot_child_27 INTEGER, slot_child_28 INTEGER,
  slot_child_29 INTEGER, slot_child_30 INTEGER, slot_child_31 INTEGER, slot_child_32 INTEGER,
  degree_1 INTEGER, degree_2 INTEGER, degree_3 INTEGER, degree_4 INTEGER,
  degree_5 INTEGER, degree_6 INTEGER, degree_7 INTEGER, degree_8 INTEGER
);

CREATE TABLE rf_energy_scan (
  id INTEGER PRIMARY KEY,
  id_area INTEGER,
  location BLOB,
  _date INTEGER,
  type INTEGER,
  rssi0 INTEGER, rssi1 INTEGER, rssi2 INTEGER, rssi3 INTEGER, rssi4 INTEGER, rssi5 INTEGER,
  rssi6 INTEGER, rssi7 INTEGER, rssi8 INTEGER, rssi9 INTEGER, rssi10 INTEGER, rssi11 INTEGER,
  rssi12 INTEGER, rssi13 INTEGER, rssi14 INTEGER, rssi15 INTEGER, rssi16 INTEGER, rssi17 INTEGER,
  quality0 INTEGER, quality1 INTEGER, quality2 INTEGER, quality3 INTEGER, quality4 INTEGER,
  quality5 INTEGER, quality6 INTEGER, quality7 INTEGER, quality8 INTEGER, quality9 INTEGER,
  quality10 INTEGER, quality11 INTEGER, quality12 INTEGER, quality13 INTEGER, quality14 INTEGER,
  quality15 INTEGER, quality16 INTEGER, quality17 INTEGER,
  x INTEGER,
  y INTEGER
);

CREATE TABLE rf_link_q_area (
  id INTEGER PRIMARY KEY,
  id_area INTEGER,
  location_ping BLOB,
  location_pong BLOB,
  rssi INTEGER,
  quality INTEGER,
  _date INTEGER,
  notes BLOB,
  x_ping INTEGER,
  y_ping INTEGER,
  x_pong INTEGER,
  y_pong INTEGER,
  channel INTEGER,
  attenuation INTEGER
);

CREATE TABLE diagnostic (
  id INTEGER PRIMARY KEY,
  id_cfg INTEGER,
  _date INTEGER,
  notes BLOB,
  type INTEGER,
  _log BLOB,
  picture BLOB
);

-- Rows are inserted without a column list: keep this order.
CREATE TABLE diagnostic_device_reg (
  id_diag INTEGER,
  slot INTEGER,
  r1 INTEGER, r2 INTEGER, r3 INTEGER, r4 INTEGER, r5 INTEGER, r6 INTEGER, r7 INTEGER,
  r8 INTEGER, r9 INTEGER, r10 INTEGER, r11 INTEGER, r12 INTEGER, r13 INTEGER, r14 INTEGER,
  r15 INTEGER, r16 INTEGER, r17 INTEGER, r18 INTEGER, r19 INTEGER,
  r30 INTEGER, r31 INTEGER, r32 INTEGER, r33 INTEGER, r34 INTEGER, r35 INTEGER,
  r36_1 INTEGER, r36_2 INTEGER, r36_3 INTEGER, r36_4 INTEGER,
  r64_1 INTEGER, r64_2 INTEGER, r64_3 INTEGER, r64_4 INTEGER, r64_5 INTEGER, r64_6 INTEGER,
  r64_7 INTEGER, r64_8 INTEGER, r64_9 INTEGER, r64_10 INTEGER, r64_11 INTEGER, r64_12 INTEGER,
  r64_13 INTEGER, r64_14 INTEGER, r64_15 INTEGER, r64_16 INTEGER, r64_17 INTEGER
);

CREATE INDEX idx_area_cfg_area ON area_cfg (id_area);
CREATE INDEX idx_area_cfg_cfg ON area_cfg (id_cfg);
CREATE INDEX idx_cfg_pictures_cfg ON configurations_pictures (id_cfg);
CREATE INDEX idx_devices_cfg ON devices (id_cfg);
CREATE INDEX idx_links_cfg ON links (id_cfg);
CREATE INDEX idx_walls_cfg ON walls (id_cfg);
CREATE INDEX idx_floors_cfg ON cfg_floors (id_cfg);
CREATE INDEX idx_metrics_cfg ON cfg_metrics (id_cfg);
CREATE INDEX idx_nodes_saved_cfg ON cfg_nodes_saved (id_cfg);
CREATE INDEX idx_gateway_saved_cfg ON cfg_gateway_saved (id_cfg);
CREATE INDEX idx_energy_scan_area ON rf_energy_scan (id_area);
CREATE INDEX idx_link_q_area ON rf_link_q_area (id_area);
CREATE INDEX idx_diagnostic_cfg ON diagnostic (id_cfg);
CREATE INDEX idx_diagnostic_reg_diag ON diagnostic_device_reg (id_diag);
